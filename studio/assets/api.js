// The server's API: every call is same-origin and carries the token cookie
// the first page set; answers are JSON with an "error" when refused.
export class ApiError extends Error {
  constructor(status, body) {
    super(body.error || `HTTP ${status}`);
    this.status = status;
    this.body = body;
  }
}

async function call(method, path, body) {
  const init = { method, credentials: 'same-origin', headers: {} };
  if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  const response = await fetch(path, init);
  let answer = {};
  try { answer = await response.json(); } catch (_) { answer = { error: `HTTP ${response.status}` }; }
  if (!response.ok) throw new ApiError(response.status, answer);
  return answer;
}

export const api = {
  session: () => call('GET', '/api/session'),
  open: (file) => call('POST', '/api/open', { file }),
  create: (root, name, kind) => call('POST', '/api/new', { root, name, kind }),
  // since: the version the page shows, of which only the changed nodes are sent where their order held.
  state: (doc, lang, since) => call('GET', `/api/doc/${doc}?lang=${encodeURIComponent(lang)}${since === undefined ? '' : `&since=${since}`}`),
  disk: (doc) => call('GET', `/api/doc/${doc}/disk`),
  wait: (doc, since) => call('GET', `/api/doc/${doc}/wait?since=${since}`),
  apply: (doc, lang, ops) => call('POST', `/api/doc/${doc}/apply`, { lang, ops }),
  undo: (doc) => call('POST', `/api/doc/${doc}/undo`, {}),
  redo: (doc) => call('POST', `/api/doc/${doc}/redo`, {}),
  save: (doc, keep) => call('POST', `/api/doc/${doc}/save`, { keep }),
  reload: (doc) => call('POST', `/api/doc/${doc}/reload`, {}),
};
