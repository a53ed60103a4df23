// For the web fetcher's tests under node: a server on this machine's loopback, started before
// main(); its address reaches the tests as the environment variable SS_TEST_SERVER.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var http = require("http");
  var port = 0;
  var routes = {
    "/picture.png": function(q, r) {
      r.writeHead(200, {"Content-Type": "image/png"});
      r.end(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x00, 0xff]));  // bytes, not text
    },
    "/untyped": function(q, r) { r.writeHead(200); r.end("bytes"); },
    "/missing.png": function(q, r) { r.writeHead(404, {"Content-Type": "image/png"}); r.end(); },
    "/page.html": function(q, r) {
      r.writeHead(200, {"Content-Type": "text/html"});
      r.end("<html></html>");
    },
    "/declared-large.png": function(q, r) {
      r.writeHead(200, {"Content-Type": "image/png", "Content-Length": "4096"});
      r.end(Buffer.alloc(4096));
    },
    // No Content-Length: only counting what arrives tells it is too large.
    "/streamed-large.png": function(q, r) {
      r.writeHead(200, {"Content-Type": "image/png"});
      var sent = 0;
      var more = function() {
        if (sent >= 8192) return r.end();
        sent += 512;
        r.write(Buffer.alloc(512), function() { setTimeout(more, 1); });
      };
      more();
    },
    // Headers, a little, then nothing.
    "/stalls.png": function(q, r) {
      r.writeHead(200, {"Content-Type": "image/png"});
      r.write("a");
    },
    "/to-plain.png": function(q, r) {
      r.writeHead(302, {"Location": "http://127.0.0.1:" + port + "/picture.png"});
      r.end();
    },
  };
  addRunDependency("loopback server");
  var server = http.createServer(function(q, r) {
    (routes[q.url] || routes["/missing.png"])(q, r);
  });
  server.listen(0, "127.0.0.1", function() {
    port = server.address().port;
    ENV.SS_TEST_SERVER = "http://127.0.0.1:" + port;
    server.unref();
    removeRunDependency("loopback server");
  });
});
