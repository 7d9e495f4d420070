// A tiny static file server for the browser test: serves one folder on
// 127.0.0.1 at a free port, with the types a browser needs to compile wasm
// as it streams, and nothing cached, so a rebuilt page is always the one
// tested. Extra folders can be mounted under a prefix (the mock page reads
// the native outputs through one).
import { createServer } from 'node:http';
import { createReadStream, promises as fsp } from 'node:fs';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
};

// Resolves a request path inside root, or null when it would leave it.
function resolveInside(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// mounts: {'/': folder, '/native/': other folder, ...}; the longest prefix wins.
export async function startServer(mounts) {
  const table = Object.entries(mounts)
    .map(([prefix, folder]) => [prefix, path.resolve(folder)])
    .sort((a, b) => b[0].length - a[0].length);
  const requests = [];

  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const mount = table.find(([prefix]) => url.pathname.startsWith(prefix));
    let file = mount && resolveInside(mount[1], url.pathname.slice(mount[0].length));
    try {
      if (file && (await fsp.stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const stat = file && (await fsp.stat(file));
      if (!stat || !stat.isFile()) throw new Error('not a file');
      requests.push({ path: url.pathname, status: 200 });
      res.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-store',
      });
      if (req.method === 'HEAD') return res.end();
      createReadStream(file).pipe(res);
    } catch {
      requests.push({ path: url.pathname, status: 404 });
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}
