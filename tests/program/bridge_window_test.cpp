// The assistant bridge end to end: the program runs in its window, and a Python
// client builds a reaction scheme over the real socket, checks what the editor
// reports against RDKit, Python's zlib and pdfinfo, undoes and redoes every
// request one step at a time, exports and saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "app/pipe_server.h"
#include "app_test_support.h"
#include "platform/local_socket.h"
#include "program/program_session.h"
#include "support/test_app.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace {

namespace test = quorvane::test;

// The program started in the folder, which also holds its settings, recovery
// store and socket; ended (SIGKILL) with the object.
class RunningProgram {
 public:
  // After the fork the parent returns at once with the child's id. The child never returns from
  // here: it either becomes the program through execl or leaves through _exit, which skips the
  // exit handlers and stream buffers copied from the test process, so that no test output is
  // written twice.
  explicit RunningProgram(const std::string& folder) {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(folder.c_str()) != 0) _exit(120);
    // Output and errors share one log, emptied at each start, which the test prints when the
    // client does not reach its end. If the log can't be opened the program still runs, writing to
    // the test's own streams.
    const int log = open((folder + "/program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) dup2(log, 1), dup2(log, 2);
    // Set after the fork, so the test process keeps its own environment. XDG_RUNTIME_DIR has to be
    // the folder itself, because the test looks for the socket directly in it.
    setenv("LOCALAPPDATA", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    execl(QV_PROGRAM, QV_PROGRAM, static_cast<char*>(nullptr));
    // Reached only when execl fails, since a successful one replaces this process. The code
    // differs from the 120 of a failed chdir.
    _exit(121);
  }
  ~RunningProgram() {
    // The guard matters: kill with -1 would signal every process the user may signal, and with 0
    // the test's own process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaps the child, so no zombie stays behind and the program has ended before the destructor
    // returns.
    waitpid(pid_, nullptr, 0);
  }
  // Tells only that the fork succeeded. A program that fails to exec still counts as started and
  // shows up later, when the client finds no socket.
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Takes three arguments: the qv-ask script, the socket and the output folder. It tries the socket
// up to 600 times, 0.05 s apart, so startup has at least 30 s. A failed check is only collected
// and printed as a "FAIL: " line at the end, so the exit status stays 0; an exception ends the
// script before "done". The six edits give seven recorded states, hence six undos and six redos.
// Arranging with a 40 mm gap must also carry the arrow along: 3 mm clear at each end leaves it 34
// mm long. The landscape page of 297 x 210 mm must come out as about 841.9 x 595.3 points.
const char* const kClient = R"PY(
import json, struct, subprocess, sys, time, zlib
from importlib.machinery import SourceFileLoader
from rdkit import Chem
from rdkit.Chem.rdMolDescriptors import CalcMolFormula

qv = SourceFileLoader("qv_ask", sys.argv[1]).load_module()
path, out = sys.argv[2], sys.argv[3]
fails = []

def check(cond, what):
    if not cond:
        fails.append(what)

for _ in range(600):
    try:
        qv.ask({"cmd": "status"}, path)
        break
    except OSError:
        time.sleep(0.05)

def ask(request):
    reply = json.loads(qv.ask(request, path))
    check(reply.get("ok") is True, "refused %s: %s" % (request, reply.get("error")))
    return reply

def sheet():
    listed = ask({"cmd": "list"})
    return {"structures": listed["structures"], "objects": listed["objects"]}

# The client's own command line tool answers too.
tool = subprocess.run([sys.argv[1], "--socket", path, '{"cmd":"status"}'], capture_output=True, text=True)
check(tool.returncode == 0 and json.loads(tool.stdout)["ok"] is True, "qv-ask: " + tool.stdout + tool.stderr)

first = ask({"cmd": "list"})["structures"]
states = [sheet()]
def edit(request):
    reply = ask(request)
    states.append(sheet())
    return reply

edit({"cmd": "delete", "ids": [s["id"] for s in first]})
inputs = ["CC(=O)c1ccccc1", "OC(C)c1ccccc1"]
a = edit({"cmd": "add_structure", "smiles": inputs[0], "at": [60, 100]})["structure"]["id"]
b = edit({"cmd": "add_structure", "smiles": inputs[1], "at": [200, 100]})["structure"]["id"]
arrow = edit({"cmd": "add_arrow", "between": [a, b]})["arrow"]
mid = [(arrow["from"][0] + arrow["to"][0]) / 2, arrow["from"][1] - 8]
edit({"cmd": "add_text", "at": mid, "text": "NaBH4, MeOH"})
arranged = edit({"cmd": "arrange", "ids": [a, b], "layout": "scheme", "gap_mm": 40})["arranged"]
check(abs(arranged[1]["box"][0] - arranged[0]["box"][2] - 40) < 0.05, "scheme gap: %s" % arranged)

listed = ask({"cmd": "list"})
check(len(listed["structures"]) == 2, "structures: %s" % listed["structures"])
for s, smiles in zip(listed["structures"], inputs):
    mol = Chem.MolFromSmiles(smiles)
    check(s["formula"] == CalcMolFormula(mol), "formula %s against %s" % (s["formula"], CalcMolFormula(mol)))
    ours = Chem.MolFromSmiles(s["smiles"])
    check(ours is not None and Chem.MolToSmiles(ours) == Chem.MolToSmiles(mol), "smiles %s of %s" % (s["smiles"], smiles))
kinds = sorted(o["type"] for o in listed["objects"])
check(kinds == ["arrow", "text"], "objects: %s" % kinds)
moved = [o for o in listed["objects"] if o["type"] == "arrow"][0]
boxes = [s["box"] for s in listed["structures"]]
check(abs(moved["from"][0] - boxes[0][2] - 3) < 0.05 and abs(moved["to"][0] - boxes[1][0] + 3) < 0.05,
      "arrow %s between %s" % (moved, boxes))

# The picture: a valid PNG whose pixels hold ink inside each structure's box.
view = ask({"cmd": "view", "annotate": False, "px_per_mm": 6})
png = __import__("base64").b64decode(view["png_base64"])
check(png[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature")
pos, chunks = 8, {}
while pos < len(png):
    n, kind = struct.unpack(">I4s", png[pos:pos + 8])
    data = png[pos + 8:pos + 8 + n]
    crc = struct.unpack(">I", png[pos + 8 + n:pos + 12 + n])[0]
    check(zlib.crc32(kind + data) & 0xFFFFFFFF == crc, "CRC of " + kind.decode())
    chunks.setdefault(kind, []).append(data)
    pos += 12 + n
w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
region, p = view["region"], view["px_per_mm"]
check(abs(w - (region[2] - region[0]) * p) <= 2 and abs(h - (region[3] - region[1]) * p) <= 2, "size %dx%d" % (w, h))
check(depth == 8 and colour == 2, "RGB of 8 bits")
raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
stride, rows, prev = w * 3, [], bytearray(w * 3)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = line[i - 3] if i >= 3 else 0
        up, ul = prev[i], prev[i - 3] if i >= 3 else 0
        if f == 1: line[i] = (line[i] + left) & 255
        elif f == 2: line[i] = (line[i] + up) & 255
        elif f == 3: line[i] = (line[i] + (left + up) // 2) & 255
        elif f == 4:
            pa, pb, pc = abs(up - ul), abs(left - ul), abs(left + up - 2 * ul)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else ul)) & 255
    rows.append(line)
    prev = line
def ink(box):
    x0, y0 = int((box[0] - region[0]) * p), int((box[1] - region[1]) * p)
    x1, y1 = int((box[2] - region[0]) * p), int((box[3] - region[1]) * p)
    return sum(1 for y in range(max(y0, 0), min(y1, h)) for x in range(max(x0, 0), min(x1, w))
               if sum(rows[y][3 * x:3 * x + 3]) < 300)
for box in boxes:
    check(ink(box) > 50, "no ink in %s" % box)
check(ink([region[0], region[1], region[0] + 4, region[1] + 4]) == 0, "ink in the margin")

# One undo step per editing request, back to the start and forward again.
for i in range(len(states) - 1, 0, -1):
    ask({"cmd": "command", "name": "undo"})
    check(sheet() == states[i - 1], "undo to state %d" % (i - 1))
for i in range(1, len(states)):
    ask({"cmd": "command", "name": "redo"})
    check(sheet() == states[i], "redo to state %d" % i)

ask({"cmd": "command", "name": "export", "path": out + "/scheme.pdf"})
info = subprocess.run(["pdfinfo", out + "/scheme.pdf"], capture_output=True, text=True).stdout
size = [l for l in info.splitlines() if l.startswith("Page size:")]
check(size and abs(float(size[0].split()[2]) - 297 / 25.4 * 72) < 0.5 and abs(float(size[0].split()[4]) - 210 / 25.4 * 72) < 0.5,
      "pdf page: %s" % size)
ask({"cmd": "command", "name": "save", "path": out + "/scheme.qvd"})
status = ask({"cmd": "status"})
check(status["unsaved_changes"] is False and status["document"] == out + "/scheme.qvd", "status after save: %s" % status)
json.dump(sheet(), open(out + "/final.json", "w"))
for f in fails:
    print("FAIL: " + f)
print("done")
)PY";

std::string file_text(const std::string& path) {
  std::vector<unsigned char> bytes;
  quorvane::read_file_bytes(path, bytes);
  // Built from the byte range and not from a C string, so zero bytes are kept and the text
  // compares byte for byte.
  return std::string(bytes.begin(), bytes.end());
}

// Goes through the same writer as a save, so two documents can be compared as text, and a document
// with its saved file.
std::string document_text(const quorvane::Document& doc) {
  std::ostringstream s;
  quorvane::write_document(s, doc);
  return s.str();
}

TEST(BridgeWindow, AClientBuildsASchemeOverTheSocket) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit for python3");
  QV_NEED_ORACLE(test::have_program("pdfinfo"), "pdfinfo (poppler-utils)");
  // Declared before the program, so it is destroyed after it: the folder outlives the process that
  // runs in it.
  test::ScratchFolder work;
  // The name is worked out here with the function from the application's own code, as nothing
  // passes the socket's path between the two processes.
  const std::string socket = work.path() + "/" + quorvane::live_pipe_leaf(quorvane::current_user_name());
  RunningProgram program(work.path());
  ASSERT_TRUE(program.started());
  const test::CommandResult r = test::run_python(
      kClient, "'" + std::string(QV_SOURCE_DIR) + "/scripts/qv-ask' '" + socket + "' '" + work.path() + "'");
  // The three checks catch different things: a script that broke off, one that never reached its
  // last line, and one that finished with failed checks.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("done"), std::string::npos) << r.output << file_text(work.file("program.log"));
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
  // The saved document reads back as what was written.
  quorvane::Document read;
  // Has to stop the test on failure, as the lines below index into the sheets.
  ASSERT_TRUE(quorvane::read_document(work.file("scheme.qvd"), read));
  // Writing the document just read must give the file again, so a value the writer emits and the
  // reader drops shows up here.
  EXPECT_EQ(document_text(read), file_text(work.file("scheme.qvd")));
  ASSERT_EQ(read.sheets.size(), 1u);
  int arrows = 0, texts = 0, atoms = 0;
  for (const quorvane::SheetObject& o : read.sheets[0].objects) {
    arrows += o.kind() == quorvane::SheetObject::ARROW;
    texts += o.kind() == quorvane::SheetObject::TEXT;
    // Null for an object that is not a structure, so arrows and texts add no atoms.
    if (const quorvane::PlacedFragment* f = o.as_fragment()) atoms += f->graph.live_atom_count;
  }
  EXPECT_EQ(arrows, 1);
  EXPECT_EQ(texts, 1);
  // Hydrogens are not counted as atoms: acetophenone and 1-phenylethanol each have eight carbons
  // and one oxygen, 9 + 9 = 18.
  EXPECT_EQ(atoms, 18);
}

// A chain of 5,000 carbons sent over the socket is laid out off the frame: the
// window draws frame after frame while it is (with its progress on the status
// line), the client gets one reply, and the chain lands once, as one undo step.
// One of 200,000 carbons is refused at once.
TEST(BridgeWindow, ALongChainFromTheSocketLeavesTheWindowDrawing) {
  test::ScratchFolder work;
  // Here the program runs inside the test process, so its folders are set before the session
  // exists and stay set until after it is destroyed.
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv config("XDG_CONFIG_HOME", work.path() + "/config");
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  // Later checks are differences from these two values, since the editor may already hold a
  // structure of its own at startup.
  const int atoms_before = app.editor.graph.live_atom_count;
  const size_t steps_before = app.undo_stack.size();
  const std::string socket = work.path() + "/" + quorvane::live_pipe_leaf(quorvane::current_user_name());

  // One request over the socket; every line of what comes back.
  auto ask = [&](const std::string& line, std::vector<std::string>& replies, std::atomic<bool>& done) {
    // The line is captured by copy because the caller's string is a temporary that may be gone
    // before the thread runs. The replies and the flag are captured by reference, so the caller
    // must keep them alive until it has joined the thread.
    return std::thread([&, line] {
      const int fd = quorvane::local_connect(socket);
      if (fd >= 0) {
        // A write may take only part of the request, so the loop goes on from where the last one
        // stopped.
        for (size_t sent = 0; sent < line.size();) {
          const std::ptrdiff_t w = quorvane::local_write(fd, line.data() + sent, line.size() - sent);
          if (w <= 0) break;
          sent += size_t(w);
        }
        std::string text;
        char buf[65536];
        // Reads until the other side closes the connection or an error occurs, not just up to the
        // first newline, so a second reply would be collected too and fail the count.
        for (std::ptrdiff_t n; (n = quorvane::local_read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        quorvane::local_close(fd);
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);) replies.push_back(l);
      }
      // Set last, and also when the connection failed, so the loop that draws frames always learns
      // that the client has ended.
      done = true;
    });
  };
  std::vector<std::string> replies;
  std::atomic<bool> done{false};
  // The client needs its own thread: this one has to go on running frames while the request is
  // being answered.
  std::thread client = ask("{\"cmd\":\"add_structure\",\"smiles\":\"" + std::string(5000, 'C') + "\"}\n", replies, done);
  int frames = 0, frames_laying_out = 0;
  while (!done && frames < 200000) {
    ASSERT_TRUE(session.run_frame());
    ++frames;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // what follows it on the status line may vary.
    if (app.status_text.rfind("laying out the assistant's SMILES (5000 atoms) ... ", 0) == 0) ++frames_laying_out;
  }
  client.join();
  // The progress line shows on the frame that starts the layout and the result
  // joins on a later one, so a layout on the frame counts at most one; a second
  // frame under the progress line is one drawn while the worker had the chain.
  // (How many more depends on the machine's speed, not on the editor.)
  EXPECT_GE(frames_laying_out, 2) << "the window stopped drawing while the chain was laid out";
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].rfind("{\"ok\":true,\"structure\":", 0), 0u) << replies[0].substr(0, 200);
  EXPECT_NE(replies[0].find("\"atoms\":5000"), std::string::npos);
  // Extra frames after the reply, so that a chain landing a second time would show in the two
  // counts below.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.editor.graph.live_atom_count, atoms_before + 5000);
  EXPECT_EQ(app.undo_stack.size(), steps_before + 1);

  std::vector<std::string> refused;
  // A fresh flag, because the first one is already true and would end the loop before a frame ran.
  std::atomic<bool> refused_done{false};
  std::thread second = ask("{\"cmd\":\"add_structure\",\"smiles\":\"" + std::string(200000, 'C') + "\"}\n", refused, refused_done);
  frames = 0;
  while (!refused_done) {
    ASSERT_TRUE(session.run_frame());
    ++frames;
  }
  second.join();
  ASSERT_EQ(refused.size(), 1u);
  // The whole reply is compared, thousands separators included. The limit it names also explains
  // why the chain of 5,000 was taken.
  EXPECT_EQ(refused[0], "{\"ok\":false,\"error\":\"structure refused: 200,000 atoms (the editor takes up to 10,000)\"}");
  // Same count as after the first chain: the refused request added no atoms.
  EXPECT_EQ(app.editor.graph.live_atom_count, atoms_before + 5000);
  session.finish();
}

}  // namespace
