// The bridge behind the real socket server: hostile and malformed requests from a
// client loop leave the editor serving and its document unchanged, and a client
// that connects and says nothing keeps nobody waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <sstream>
#include <thread>

#include "app/pipe_server.h"
#include "bridge/bridge_fixture.h"
#include "bridge/live_bridge.h"
#include "core/base64.h"
#include "document/qvd_writer.h"
#include "export/png_encoder.h"
#include "platform/local_socket.h"
#include "support/scratch_folder.h"
#include "support/text_mutation.h"
#include "workspace/sheets/background_layout.h"

namespace {

using namespace quorvane;

std::string round_trip(const std::string& path, const std::string& line) {
  const int fd = local_connect(path);
  if (fd < 0) return "(no connection)";
  size_t sent = 0;
  while (sent < line.size()) {
    const std::ptrdiff_t w = local_write(fd, line.data() + sent, line.size() - sent);
    if (w <= 0) break;
    sent += size_t(w);
  }
  std::string reply;
  char buf[65536];
  for (;;) {
    const std::ptrdiff_t n = local_read(fd, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
    if (reply.back() == '\n') break;
  }
  local_close(fd);
  return reply;
}

std::string document_text(const Document& doc) {
  std::ostringstream out;
  write_document(out, doc);
  return out.str();
}

class SocketTest : public qvtest::BridgeTest {
 protected:
  // Frames served on this thread until the client function returns: as the
  // program's frame, the requests and then the work they left off the frame.
  template <class Fn>
  void serve_while(Fn&& client) {
    std::atomic<bool> finished{false};
    std::thread t([&] {
      client();
      finished = true;
    });
    while (!finished) {
      ++app.frame_count;
      pump_live_requests(app);
      pump_background_layout(app);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    t.join();
  }
  test::ScratchFolder folder;
};

// Requests that must all be refused without changing anything.
const char* const kHostile[] = {
    "{\"cmd\":\"add_structure\",\"smiles\":\"C1CC\"}",
    "{\"cmd\":\"add_structure\",\"smiles\":\"CC\",\"at\":[1e400,1]}",
    "{\"cmd\":\"add_text\",\"at\":[\"x\",1],\"text\":\"t\"}",
    "{\"cmd\":\"add_arrow\",\"between\":[\"m1\",\"m1\"]}",
    "{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[1e39,0]}",
    "{\"cmd\":\"add_shape\",\"box\":[0,0,1,1e400]}",
    "{\"cmd\":\"add_image\",\"png_base64\":\"AAAA\"}",
    "{\"cmd\":\"view\",\"region\":[0,0,1,1]}",
    "{\"cmd\":\"view\",\"region\":[-1e400,0,1e400,10]}",
    "{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"set_bond\",\"bond\":\"b1\",\"order\":-9e18}]}",
    "{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"nope\"}]}",
    "{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"move_by\":[1e400,0]}",
    "{\"cmd\":\"modify\",\"ids\":[\"a99999999999\"]}",
    "{\"cmd\":\"delete\",\"ids\":[\"o999\"]}",
    "{\"cmd\":\"arrange\",\"ids\":[\"m1\"],\"layout\":\"spiral\"}",
    "{\"cmd\":\"command\",\"name\":\"save\"}",
    "{\"cmd\":\"command\",\"name\":\"export\",\"path\":\"/proc/forbidden.qvd\"}",
    "{\"cmd\":\"command\",\"name\":\"switch_sheet\",\"index\":-2147483649}",
    "{\"cmd\":\"list\",\"sheet\":1e300}",
    "{\"cmd\":\"status\",\"sheet\":\"0\"}",
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
    "{\"cmd\":\"\\ud800\"}",
    "\x01\x02{\"cmd\":",
};

TEST_F(SocketTest, HostileRequestsLeaveTheEditorServingAndTheDocumentAsItWas) {
  const std::string path = folder.file("live.sock");
  ASSERT_TRUE(start_pipe_server_at(path, live_pipe_handler()));
  add("CCO", ",\"at\":[50,50]");
  const std::string before = document_text(app.document);
  std::vector<std::string> requests(std::begin(kHostile), std::end(kHostile));
  std::mt19937 rng(36);
  int answered = 0, refused = 0;
  serve_while([&] {
    for (int i = 0; i < 10000; ++i) {
      std::string request = requests[size_t(i) % requests.size()];
      // Every other request is a hostile one cut, flipped or spliced until it is no JSON at all.
      if (i % 2) {
        request = test::mutate_text(request, rng, "{}[]\",:\\0123456789.eE-+tfnu ");
        for (;;) {
          try {
            oc_json::parse(request);
          } catch (const std::runtime_error&) {
            break;
          }
          request.pop_back();
        }
      }
      for (char& c : request)
        if (c == '\n') c = ' ';
      const std::string reply = round_trip(path, request + "\n");
      if (reply.empty()) continue;  // only line ends: no reply
      ++answered;
      if (reply.rfind("{\"ok\":false,", 0) == 0) ++refused;
    }
  });
  EXPECT_GT(answered, 9000);
  EXPECT_EQ(refused, answered);
  EXPECT_EQ(document_text(app.document), before);
  // Still serving.
  std::string status;
  serve_while([&] { status = round_trip(path, "{\"cmd\":\"status\"}\n"); });
  EXPECT_EQ(status.rfind("{\"ok\":true,\"document\":", 0), 0u);
}

TEST_F(SocketTest, AnIdleClientKeepsNobodyWaiting) {
  const std::string path = folder.file("idle.sock");
  PipeLimits limits;
  limits.client_time = std::chrono::milliseconds(600000);  // the idle client is never dropped here
  ASSERT_TRUE(start_pipe_server_at(path, live_pipe_handler(), limits));
  const int idle = local_connect(path);
  ASSERT_GE(idle, 0);
  ASSERT_EQ(local_write(idle, "{\"cmd\":", 7), 7);  // starts a request and stops
  std::string reply;
  serve_while([&] {
    for (int i = 0; i < 20; ++i) reply = round_trip(path, "{\"cmd\":\"list\"}\n");
  });
  EXPECT_EQ(reply.rfind("{\"ok\":true,\"page_mm\":[297,210]", 0), 0u);
  local_close(idle);
}

// A picture of a little over 1 MiB (noise does not deflate) sent whole over the
// socket: a request of a few MiB is served, not refused as too large.
TEST_F(SocketTest, ARequestOfAFewMegabytesIsAnswered) {
  const std::string path = folder.file("image.sock");
  PipeLimits limits;
  limits.client_time = std::chrono::milliseconds(120000);  // loaded machines: no time-out here
  ASSERT_TRUE(start_pipe_server_at(path, live_pipe_handler(), limits));
  const int w = 600, h = 600;
  std::vector<uint8_t> pixels(size_t(w) * h * 3);
  std::mt19937 rng(5);
  for (uint8_t& p : pixels) p = uint8_t(rng());
  const std::vector<uint8_t> png = encode_png_rgb(pixels.data(), w, h, w * 3);
  ASSERT_GE(png.size(), size_t(1) << 20);
  const std::string request = "{\"cmd\":\"add_image\",\"png_base64\":\"" +
                              base64_encode(png) + "\",\"width_mm\":60}\n";
  std::string reply;
  serve_while([&] { reply = round_trip(path, request); });
  EXPECT_EQ(reply.rfind("{\"ok\":true,", 0), 0u) << reply.substr(0, 200);
  ASSERT_FALSE(app.document.sheets[0].objects.empty());
  EXPECT_NE(app.document.sheets[0].objects.back().get_if<PlacedImage>(), nullptr);
}

}  // namespace
