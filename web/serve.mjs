// A static server for the browser build, on 127.0.0.1 only:
//   node web/serve.mjs [--root build/web] [--port 8000]
// Prints "serving http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

export function serve(root, port, host = "127.0.0.1") {
  const top = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch {
      response.writeHead(400).end("bad address");
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(top, path));
    // Nothing outside the served folder.
    if (file !== top && !file.startsWith(top + sep)) {
      response.writeHead(403).end("outside the served folder");
      return;
    }
    let info;
    try {
      info = statSync(file);
    } catch {
      info = null;
    }
    if (!info || !info.isFile() || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(info ? 405 : 404).end(info ? "only GET" : "not found");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": info.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const port = Number(option("--port", "8000"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: bad port ${option("--port", "")}`);
    process.exit(2);
  }
  serve(option("--root", "build/web"), port)
    .then((server) => console.log(`serving http://127.0.0.1:${server.address().port}/`))
    .catch((error) => {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    });
}
