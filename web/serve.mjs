// A static file server for the built page, on 127.0.0.1 only: node serve.mjs <folder> [port].
// Port 0 picks a free one; the first line printed is the address either way.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";

const types = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".css": "text/css", ".png": "image/png",
};

export function serve(folder, port) {
    const root = normalize(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
        const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
        let size = -1;
        try { if (file.startsWith(root + sep) || file === root) size = statSync(file).isFile() ? statSync(file).size : -1; } catch { size = -1; }
        if (size < 0) {
            response.writeHead(404, { "content-type": "text/plain" });
            response.end("not found\n");
            return;
        }
        response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream",
                                  "content-length": size, "cache-control": "no-cache" });
        createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, port = "8080"] = process.argv.slice(2);
    const server = await serve(folder, Number(port));
    console.log(`web: open http://127.0.0.1:${server.address().port}/ in a browser (Ctrl+C stops the server)`);
}
