#!/usr/bin/python3
"""Compiles the name parser's grammar resources into constant C++ tables.

Usage: bake_grammar.py GRAMMAR_DIR OUT_CPP

GRAMMAR_DIR holds the XML resource files (data/naming/grammar). The output holds
 - the document store: every element of every file (tag, text, sorted attributes,
   descendant range), numbered in post-order, files in bytewise order of name;
 - the annotation symbols, the grammar automaton (the expression "%chemical%" of
   regexes.xml with its references expanded), one automaton per regular-expression
   token of regexTokens.xml, the literal tokens of the files listed by index.xml
   and the table of distinct token lists.
The automata are deterministic and minimal; their transitions are sorted by key.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

TEXT_TAGS = {"token", "suffix", "tokenFile"}
END_SYMBOLS = ("\u00e2", "\u00e9", "\u00fb")
BOUNDARY_REGEXES = {"(?<![A-Za-z])": 2, "(?![A-Za-z])": 3}
ASCII = range(1, 128)


def fail(message):
    sys.stderr.write("bake_grammar: " + message + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------
# Document store


class Store:
    def __init__(self):
        self.nodes = []  # (tag, text, attr_begin, attr_end, desc_begin, desc_end)
        self.attributes = []  # (name, value)
        self.resources = []  # (file, root)
        self.elements = {}  # node index -> ElementTree element

    def add_file(self, name, root):
        self._check_shape(name, root, set(), 1)
        index = self._number(root)
        self.resources.append((name, index))

    def _check_shape(self, name, element, open_tags, depth):
        if depth > 3:
            fail(name + ": element <" + element.tag + "> is deeper than root, list, item")
        if element.tag in open_tags:
            fail(name + ": <" + element.tag + "> inside another <" + element.tag + ">")
        for child in element:
            self._check_shape(name, child, open_tags | {element.tag}, depth + 1)

    def _number(self, element):
        begin = len(self.nodes)
        for child in element:
            self._number(child)
        attrs = sorted(element.attrib.items(), key=lambda kv: kv[0].encode("utf-8"))
        attr_begin = len(self.attributes)
        self.attributes.extend(attrs)
        text = (element.text or "").strip() if element.tag in TEXT_TAGS else ""
        index = len(self.nodes)
        self.nodes.append((element.tag, text, attr_begin, len(self.attributes), begin, index))
        self.elements[index] = element
        return index


# ---------------------------------------------------------------------------
# Regular expressions: parsing into a tree, then position automata


class Leaf:
    __slots__ = ("chars", "pos")

    def __init__(self, chars):
        self.chars = frozenset(chars)
        self.pos = -1


class Node:
    __slots__ = ("kind", "items", "lo", "hi")

    def __init__(self, kind, items, lo=0, hi=0):
        self.kind = kind  # "cat", "alt", "rep"
        self.items = items
        self.lo = lo
        self.hi = hi  # -1: unbounded


EPSILON = Node("cat", [])


def class_escape(c):
    if c == "d":
        return set(range(ord("0"), ord("9") + 1))
    if c == "w":
        return set(range(ord("0"), ord("9") + 1)) | set(range(ord("A"), ord("Z") + 1)) | \
            set(range(ord("a"), ord("z") + 1)) | {ord("_")}
    if c == "s":
        return {9, 10, 11, 12, 13, 32}
    return {ord(c)}


class RegexParser:
    """ECMAScript-style syntax without anchors, back references or look-around."""

    def __init__(self, text, where):
        self.text = text
        self.i = 0
        self.where = where

    def error(self, message):
        fail(self.where + ": " + message + " at " + str(self.i) + " in " + repr(self.text))

    def parse(self):
        node = self.alternation()
        if self.i != len(self.text):
            self.error("unexpected ')'")
        return node

    def peek(self):
        return self.text[self.i] if self.i < len(self.text) else None

    def alternation(self):
        branches = [self.sequence()]
        while self.peek() == "|":
            self.i += 1
            branches.append(self.sequence())
        return branches[0] if len(branches) == 1 else Node("alt", branches)

    def sequence(self):
        items = []
        while self.peek() is not None and self.peek() not in "|)":
            items.append(self.quantified())
        return items[0] if len(items) == 1 else Node("cat", items)

    def quantified(self):
        atom = self.atom()
        while True:
            c = self.peek()
            if c == "*":
                lo, hi = 0, -1
            elif c == "+":
                lo, hi = 1, -1
            elif c == "?":
                lo, hi = 0, 1
            elif c == "{" and re.match(r"\{\d+(,\d*)?\}", self.text[self.i:]):
                m = re.match(r"\{(\d+)(,(\d*))?\}", self.text[self.i:])
                lo = int(m.group(1))
                hi = lo if m.group(2) is None else (int(m.group(3)) if m.group(3) else -1)
                self.i += len(m.group(0)) - 1
            else:
                return atom
            self.i += 1
            if self.peek() == "?":
                self.error("lazy quantifiers are not supported")
            atom = Node("rep", [atom], lo, hi)

    def atom(self):
        c = self.peek()
        if c == "(":
            self.i += 1
            if self.text.startswith("?:", self.i):
                self.i += 2
            elif self.peek() == "?":
                self.error("look-around is not supported")
            node = self.alternation()
            if self.peek() != ")":
                self.error("missing ')'")
            self.i += 1
            return node
        if c == "[":
            return Leaf(self.char_class())
        if c == ".":
            self.i += 1
            return Leaf(set(ASCII) - {10, 13})
        if c == "\\":
            self.i += 2
            if self.i > len(self.text):
                self.error("trailing backslash")
            return Leaf(class_escape(self.text[self.i - 1]))
        if c in "^$":
            self.error("anchors are not supported")
        if c in "*+?":
            self.error("nothing to repeat")
        self.i += 1
        return Leaf({ord(c)})

    def char_class(self):
        self.i += 1
        negate = self.peek() == "^"
        if negate:
            self.i += 1
        chars = set()
        first = True
        while True:
            c = self.peek()
            if c is None:
                self.error("missing ']'")
            if c == "]" and not first:
                self.i += 1
                break
            first = False
            if c == "\\":
                self.i += 2
                lo = class_escape(self.text[self.i - 1])
            else:
                self.i += 1
                lo = {ord(c)}
            if self.peek() == "-" and self.i + 1 < len(self.text) and self.text[self.i + 1] != "]" \
                    and len(lo) == 1:
                self.i += 1
                hc = self.peek()
                if hc == "\\":
                    self.i += 2
                    hi = class_escape(self.text[self.i - 1])
                else:
                    self.i += 1
                    hi = {ord(hc)}
                a, b = min(lo), min(hi)
                if b < a:
                    self.error("reversed range")
                chars |= set(range(a, b + 1))
            else:
                chars |= lo
        return (set(ASCII) - chars) if negate else chars


def expand(node):
    """Copies of repeated subtrees, so that every leaf occurrence is its own position."""
    if isinstance(node, Leaf):
        return Leaf(node.chars)
    if node.kind == "rep":
        inner = node.items[0]
        parts = [expand(inner) for _ in range(node.lo)]
        if node.hi == -1:
            parts.append(Node("star", [expand(inner)]))
        else:
            for _ in range(node.hi - node.lo):
                parts.append(Node("opt", [expand(inner)]))
        return Node("cat", parts)
    return Node(node.kind, [expand(x) for x in node.items])


def build_dfa(tree):
    """Position automaton, subset construction, then minimisation.
    Returns (states, transitions): states as (first, count, accepting)."""
    tree = expand(tree)
    leaves = []

    def number(n):
        if isinstance(n, Leaf):
            n.pos = len(leaves)
            leaves.append(n)
        else:
            for x in n.items:
                number(x)

    number(tree)
    end = len(leaves)
    follow = [set() for _ in range(end)]

    def walk(n):
        """(nullable, first, last)"""
        if isinstance(n, Leaf):
            return False, {n.pos}, {n.pos}
        if n.kind == "cat":
            nullable, first, last = True, set(), set()
            for x in n.items:
                xn, xf, xl = walk(x)
                for p in last:
                    follow[p] |= xf
                if nullable:
                    first = first | xf
                last = (last | xl) if xn else set(xl)
                nullable = nullable and xn
            return nullable, first, last
        if n.kind == "alt":
            nullable, first, last = False, set(), set()
            for x in n.items:
                xn, xf, xl = walk(x)
                nullable = nullable or xn
                first |= xf
                last |= xl
            return nullable, first, last
        xn, xf, xl = walk(n.items[0])
        if n.kind == "star":
            for p in xl:
                follow[p] |= xf
        return True, xf, xl

    nullable, first, last = walk(tree)
    for p in last:
        follow[p].add(end)
    start = frozenset(first | ({end} if nullable else set()))
    ids = {start: 0}
    order = [start]
    delta = []
    k = 0
    while k < len(order):
        state = order[k]
        k += 1
        moves = {}
        for p in state:
            if p == end:
                continue
            for ch in leaves[p].chars:
                moves.setdefault(ch, set()).update(follow[p])
        row = {}
        for ch, targets in moves.items():
            t = frozenset(targets)
            if t not in ids:
                ids[t] = len(order)
                order.append(t)
            row[ch] = ids[t]
        delta.append(row)
    accepting = [end in s for s in order]
    return minimise(delta, accepting)


def minimise(delta, accepting):
    """Moore's partition refinement; the start state keeps number 0."""
    n = len(delta)
    cls = [1 if a else 0 for a in accepting]
    count = len(set(cls))
    while True:
        sigs = {}
        new = [0] * n
        for s in range(n):
            sig = (cls[s], tuple(sorted((ch, cls[t]) for ch, t in delta[s].items())))
            new[s] = sigs.setdefault(sig, len(sigs))
        if len(sigs) == count:
            break
        cls, count = new, len(sigs)
    # Renumber in breadth-first order from the start state.
    rep = {}
    for s in range(n):
        rep.setdefault(cls[s], s)
    number = {cls[0]: 0}
    queue = [cls[0]]
    k = 0
    while k < len(queue):
        c = queue[k]
        k += 1
        for ch in sorted(delta[rep[c]]):
            t = cls[delta[rep[c]][ch]]
            if t not in number:
                number[t] = len(queue)
                queue.append(t)
    states, transitions = [], []
    for c in queue:
        s = rep[c]
        row = sorted((ch, number[cls[t]]) for ch, t in delta[s].items())
        states.append((len(transitions), len(row), 1 if accepting[s] else 0))
        transitions.extend(row)
    return states, transitions


REFERENCE = re.compile(r"%[A-Za-z0-9_]+%")


def expand_references(text, table, where, stack=()):
    def sub(m):
        name = m.group(0)
        if name not in table:
            fail(where + ": unknown reference " + name)
        if name in stack:
            fail(where + ": recursive reference " + name)
        return "(?:" + expand_references(table[name], table, where, stack + (name,)) + ")"

    return REFERENCE.sub(sub, text)


# ---------------------------------------------------------------------------
# Output


def c_string(s):
    out = ['"']
    for b in s.encode("utf-8"):
        if b in (0x22, 0x5C):
            out.append("\\" + chr(b))
        elif 0x20 <= b < 0x7F and b != 0x3F:  # '?' escaped against trigraphs
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    out.append('"')
    return "".join(out)


def write_rows(out, decl, rows):
    out.append(decl + " = {")
    for r in rows:
        out.append("    {" + ", ".join(r) + "},")
    if not rows:
        out.append("    {},")
    out.append("};")


def main():
    if len(sys.argv) != 3:
        fail("usage: bake_grammar.py GRAMMAR_DIR OUT_CPP")
    src, out_path = sys.argv[1], sys.argv[2]
    names = sorted((f for f in os.listdir(src) if f.endswith(".xml")), key=lambda f: f.encode())
    store = Store()
    roots = {}
    for name in names:
        try:
            root = ET.parse(os.path.join(src, name)).getroot()
        except ET.ParseError as e:
            fail(name + ": " + str(e))
        roots[name] = root
        store.add_file(name, root)
    resource_index = {name: i for i, (name, _) in enumerate(store.resources)}
    node_of = {id(el): i for i, el in store.elements.items()}

    for required in ("index.xml", "regexes.xml", "regexTokens.xml", "wordRules.xml"):
        if required not in roots:
            fail("missing " + required)
    token_files = [(el.text or "").strip() for el in roots["index.xml"] if el.tag == "tokenFile"]
    for f in token_files:
        if f not in roots:
            fail("index.xml names a missing file " + f)

    # Token lists and literal tokens.
    list_infos = []
    list_info_index = {}
    literal_by_symbol = {}
    symbols = {}  # code point -> dict
    for f in token_files:
        root = roots[f]
        lists = [root] if root.tag == "tokenList" else [el for el in root if el.tag == "tokenList"]
        for tl in lists:
            sym = tl.get("symbol", "")
            if len(sym) != 1:
                fail(f + ": token list without a one-character symbol")
            info = (tl.get("tagname", ""), tl.get("type", ""), tl.get("subType", ""),
                    tl.get("ignoreWhenWritingXML", "") == "yes")
            if info not in list_info_index:
                list_info_index[info] = len(list_infos)
                list_infos.append(info)
            symbols.setdefault(ord(sym), {"kind": 0})
            for tok in tl:
                if tok.tag != "token":
                    fail(f + ": <" + tok.tag + "> in a token list")
                for spelling in (tok.text or "").strip().split("|"):
                    if spelling != spelling.lower() or len(spelling) > 64:
                        fail(f + ": spelling must be lower case: " + repr(spelling))
                    literal_by_symbol.setdefault(ord(sym), []).append(
                        (spelling, resource_index[f], node_of[id(tok)], list_info_index[info]))

    # Regular-expression tokens.
    rt_root = roots["regexTokens.xml"]
    rt_table = {el.get("name"): el.get("regex", "") for el in rt_root if el.tag == "regex"}
    automata = []
    for el in rt_root:
        if el.tag != "regexToken":
            continue
        sym = el.get("symbol", "")
        if len(sym) != 1:
            fail("regexTokens.xml: regexToken without a one-character symbol")
        regex = el.get("regex", "")
        row = symbols.setdefault(ord(sym), {"kind": 0})
        row.update(tagname=el.get("tagname", ""), type=el.get("type", ""),
                   value=el.get("value", ""),
                   ignore=el.get("ignoreWhenWritingXML", "") == "yes")
        if regex in BOUNDARY_REGEXES:
            row["kind"] = BOUNDARY_REGEXES[regex]
            continue
        where = "regexTokens.xml " + repr(sym)
        tree = RegexParser(expand_references(regex, rt_table, where), where).parse()
        row["kind"] = 1
        row["automaton"] = len(automata)
        automata.append(build_dfa(tree))

    # The grammar automaton over annotation symbols.
    rx_table = {el.get("name"): el.get("value", "") for el in roots["regexes.xml"] if el.tag == "regex"}
    if "%chemical%" not in rx_table:
        fail("regexes.xml has no %chemical%")
    grammar_text = expand_references("%chemical%", rx_table, "regexes.xml")
    grammar_tree = RegexParser(grammar_text, "regexes.xml").parse()
    g_states, g_transitions = build_dfa(grammar_tree)
    used = {k for k, _ in g_transitions}
    unknown = sorted(used - set(symbols))
    if unknown:
        fail("the grammar uses symbols no token list or regex token defines: " +
             ", ".join("U+%04X" % u for u in unknown))
    for e in END_SYMBOLS:
        if ord(e) not in symbols:
            fail("missing end symbol U+%04X" % ord(e))

    # Literal ranges in ascending symbol order, spellings sorted bytewise (stable).
    literals = []
    order = sorted(symbols)
    for cp in order:
        rows = sorted(literal_by_symbol.get(cp, []), key=lambda r: r[0].encode("utf-8"))
        symbols[cp]["range"] = (len(literals), len(literals) + len(rows))
        literals.extend(rows)

    out = ["// Generated by scripts/bake_grammar.py from data/naming/grammar; do not edit.",
           '#include "naming/n2s/parse/grammar_tables_data.h"', "",
           "namespace quorvane::naming::baked {", ""]
    write_rows(out, "const BakedNode kNodes[]",
               [(c_string(t), c_string(x), str(a), str(b), str(c), str(d))
                for t, x, a, b, c, d in store.nodes])
    out.append("const int32_t kNodeCount = %d;" % len(store.nodes))
    write_rows(out, "const BakedAttribute kAttributes[]",
               [(c_string(n), c_string(v)) for n, v in store.attributes])
    out.append("const int32_t kAttributeCount = %d;" % len(store.attributes))
    write_rows(out, "const BakedResource kResources[]",
               [(c_string(n), str(r)) for n, r in store.resources])
    out.append("const int32_t kResourceCount = %d;" % len(store.resources))
    sym_rows = []
    for cp in order:
        s = symbols[cp]
        sym_rows.append(("%du" % cp, "GrammarSymbolKind(%d)" % s["kind"], str(s.get("automaton", -1)),
                         "%du" % s["range"][0], "%du" % s["range"][1],
                         c_string(s.get("tagname", "")), c_string(s.get("type", "")),
                         c_string(s.get("subType", "")), c_string(s.get("value", "")),
                         "true" if s.get("ignore") else "false"))
    write_rows(out, "const GrammarSymbol kSymbols[]", sym_rows)
    out.append("const uint32_t kSymbolOrder[] = {" + ", ".join("%du" % cp for cp in order) + "};")
    out.append("const int32_t kSymbolCount = %d;" % len(order))

    def write_automaton(prefix, states, transitions):
        write_rows(out, "const DfaState %sStates[]" % prefix,
                   [("%du" % f, "%du" % n, "%du" % a) for f, n, a in states])
        write_rows(out, "const DfaTransition %sTransitions[]" % prefix,
                   [("%du" % k, str(t)) for k, t in transitions])

    write_automaton("kGrammar", g_states, g_transitions)
    out.append("const int32_t kGrammarStateCount = %d;" % len(g_states))
    for i, (states, transitions) in enumerate(automata):
        write_automaton("kRegex%d" % i, states, transitions)
    write_rows(out, "const RegexTokenAutomaton kRegexAutomata[]",
               [("kRegex%dStates" % i, "%du" % len(s), "kRegex%dTransitions" % i)
                for i, (s, _) in enumerate(automata)])
    out.append("const int32_t kRegexAutomatonCount = %d;" % len(automata))
    write_rows(out, "const LiteralToken kLiteralTokens[]",
               [(c_string(t), "%du" % r, "%du" % n, str(li)) for t, r, n, li in literals])
    out.append("const int32_t kLiteralTokenCount = %d;" % len(literals))
    write_rows(out, "const TokenListInfo kTokenListInfos[]",
               [(c_string(a), c_string(b), c_string(c), "true" if d else "false")
                for a, b, c, d in list_infos])
    out.append("const int32_t kTokenListInfoCount = %d;" % len(list_infos))
    out += ["", "}  // namespace quorvane::naming::baked", ""]
    text = "\n".join(out)
    old = None
    if os.path.exists(out_path):
        with open(out_path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(out_path, "w", encoding="utf-8") as f:
            f.write(text)
    sys.stderr.write("bake_grammar: %d nodes, %d symbols, %d grammar states, %d transitions, "
                     "%d literal tokens, %d token lists\n" % (
                         len(store.nodes), len(order), len(g_states), len(g_transitions),
                         len(literals), len(list_infos)))


if __name__ == "__main__":
    main()
