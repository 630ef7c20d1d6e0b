// The dialog as the preview draws it, in two sandboxed frames at one place:
// another document or language loads in the frame behind and takes the front
// once it has drawn, so the drawing never blanks; a newer version of the one
// on show goes to its frame as a page without the font, which the frame
// draws in place (frame.js). Neither ever goes back to an older version than
// the one on show. The frames' pages carry the studio's hand (frame.js),
// whose messages become the studio's edits.
const ACTIONS = ['select', 'move', 'span', 'drop'];

// handlers: select({name}), move({name, row, column}), span({name, row, column}),
// drop({container, row, column, kind}).
export function previewDrawing(host, handlers) {
  const frames = [...host.querySelectorAll('iframe')];
  const wanted = new Map();  // frame -> the {doc, lang, version} it was sent to load
  let shown = null;          // {frame, doc, lang, version}
  let look = { selected: null, armed: null };
  let current = null;        // the {doc, lang} last asked for
  const tell = (frame) => frame.contentWindow.postMessage({ kivdb: 'studio', ...look }, '*');
  const same = (a, b) => a.doc === b.doc && a.lang === b.lang;

  window.addEventListener('message', (event) => {
    const frame = frames.find((f) => f.contentWindow === event.source);
    const data = event.data;
    if (!frame || !data || data.kivdb !== 'preview' || typeof data.version !== 'number') return;
    if (data.type === 'ready') {
      const want = wanted.get(frame);
      // A page since replaced in its frame, of a document or language no longer
      // asked for, or older than the one on show, is not shown.
      if (!want || !current || !same(want, current) || data.version < want.version) return;
      if (shown && shown.frame !== frame && same(shown, want) && data.version < shown.version) return;
      tell(frame);
      for (const f of frames) f.toggleAttribute('data-shown', f === frame);
      frame.dataset.version = String(data.version);
      shown = { frame, doc: want.doc, lang: want.lang, version: data.version };
      return;
    }
    // Only the drawing on show is acted on.
    if (shown && frame === shown.frame && ACTIONS.includes(data.type)) handlers[data.type](data);
  });

  // The newest version asked of the frame on show, which takes newer drawings without reloading.
  let asked = 0;
  const update = async (next) => {
    if (asked >= next.version) return;
    asked = next.version;
    const frame = shown.frame;
    try {
      const answer = await fetch(`/api/doc/${next.doc}/preview?lang=${encodeURIComponent(next.lang)}&font=none`,
        { credentials: 'same-origin' });
      if (!answer.ok) throw new Error(`HTTP ${answer.status}`);
      const html = await answer.text();
      // The frame draws it only when it is newer than what it shows.
      if (shown && shown.frame === frame && same(shown, next)) frame.contentWindow.postMessage({ kivdb: 'studio', update: html }, '*');
    } catch (_) {
      // Asked again with the next drawing.
      asked = 0;
    }
  };

  return {
    // Shows that version of the document (or a newer one), the selection and the armed kind on it.
    draw(doc, lang, version, selected, armed) {
      look = { selected, armed };
      current = { doc, lang };
      if (shown) tell(shown.frame);
      const next = { doc, lang, version };
      if (shown && same(shown, next) && shown.version >= version) return;
      // The same document in the same language: the frame on show takes the new drawing.
      if (shown && same(shown, next)) return update(next);
      asked = 0;
      const back = frames.find((f) => !shown || f !== shown.frame);
      const loading = wanted.get(back);
      if (loading && same(loading, next) && loading.version >= version) return;
      wanted.set(back, next);
      back.src = `/api/doc/${doc}/preview?lang=${encodeURIComponent(lang)}&v=${version}`;
    },
  };
}
