#include "render/page_assets.h"

namespace kivrender {

const char* const kPageStyle = R"CSS(
html,body{margin:0;padding:0;background:#fff}
*{box-sizing:border-box}
#page,#tip{font-family:KivPreview;font-size:13px;line-height:@LINE@px;font-kerning:none;
  font-feature-settings:"kern" 0,"liga" 0,"clig" 0;font-synthesis:none;text-rendering:geometricPrecision;color:#1d1f23}
#page{position:relative;overflow:hidden;background:#fff}
.w,.part,.tab,.popup,.gl{position:absolute;margin:0;padding:0}
.hidden{display:none!important}
.w>span,.part>span,.tab>span{white-space:pre;overflow:hidden}
.t{display:block;overflow:hidden}
/* Each text takes its direction from its own letters, isolated from the
   window's: a mirrored window draws a Latin text whole, brackets in place. */
#page span{unicode-bidi:plaintext}
.window{background:#eceef1;border:1px solid #7d8590}
.titlebar{background:#3b5b8c;color:#fff;display:flex;align-items:center;padding-left:8px;overflow:hidden}
.titlebar>i{margin-left:auto;display:flex}
.titlebar>i>b{width:18px;height:16px;margin-right:4px;border-radius:3px;background:#5b7bac;color:#fff;font-weight:normal;
  display:flex;align-items:center;justify-content:center}
.button,.push{background:linear-gradient(#fdfdfe,#e2e5ea);border:1px solid #8a929d;border-radius:4px;display:flex;
  align-items:center;justify-content:center;overflow:hidden}
.button.default{border:2px solid #3b6fc2}
.label{display:flex;align-items:center;overflow:hidden}
.label.center{justify-content:center}.label.right{justify-content:flex-end}.label.framed{border:1px solid #8a929d;padding:0 2px}
.radio,.check{display:flex;align-items:center;overflow:hidden;padding-left:2px}
.radio.lefttext,.check.lefttext{flex-direction:row-reverse;justify-content:flex-end}
.mark{display:inline-block;width:14px;height:14px;flex:none;margin-right:8px;border:1px solid #6b737e;background:#fff}
.radio .mark{border-radius:7px}
.check .mark.on::after{content:"";display:block;margin:2px 0 0 4px;width:4px;height:7px;border:solid #1d1f23;border-width:0 2px 2px 0;transform:rotate(45deg)}
.radio .mark.on::after{content:"";display:block;margin:3px;width:6px;height:6px;border-radius:3px;background:#1d1f23}
.editor,.combo,.spinner,.list,.multilist{background:#fff;border:1px solid #8a929d;overflow:hidden}
.editor.literal{border-style:dashed}
.arrow{position:absolute;right:0;top:0;bottom:0;width:20px;border-left:1px solid #c4c9d0;background:#f3f4f6}
.arrow::after{content:"";position:absolute;left:6px;top:50%;margin-top:-2px;border:4px solid transparent;border-top:5px solid #444}
.spin{position:absolute;right:0;top:0;bottom:0;width:14px;border-left:1px solid #c4c9d0;background:linear-gradient(#f3f4f6 49%,#c4c9d0 50%,#f3f4f6 51%)}
.spin::before,.spin::after{content:"";position:absolute;left:2px;border:4px solid transparent}
.spin::before{top:calc(25% - 4px);border-bottom:5px solid #444;border-top:0}
.spin::after{bottom:calc(25% - 4px);border-top:5px solid #444;border-bottom:0}
.value{position:absolute;left:4px;top:4px}
.rows{position:absolute;left:0;right:16px;bottom:0;top:0;background:repeating-linear-gradient(#fff 0,#fff @LINE@px,#f1f3f6 @LINE@px,#f1f3f6 calc(2*@LINE@px))}
.multilist .rows{top:calc(@LINE@px + 6px)}
.vbar{position:absolute;right:0;top:0;bottom:0;width:16px;background:#e6e8eb;border-left:1px solid #c4c9d0}
.head{position:absolute;left:0;right:0;top:0;height:calc(@LINE@px + 6px);display:flex;background:#eceef1;border-bottom:1px solid #c4c9d0}
.col{flex:1;padding:3px 4px 0;border-right:1px solid #c4c9d0;white-space:pre;overflow:hidden}
.slider .track{position:absolute;left:6px;right:6px;top:50%;height:4px;margin-top:-2px;background:#b9c0c9;border-radius:2px}
.slider .thumb{position:absolute;left:30%;top:50%;width:12px;height:18px;margin-top:-9px;background:#fdfdfe;border:1px solid #6b737e;border-radius:3px}
.slider .track.v{left:50%;right:auto;top:6px;bottom:6px;width:4px;height:auto;margin:0 0 0 -2px}
.slider .thumb.v{left:50%;top:30%;width:18px;height:12px;margin:0 0 0 -9px}
.scrollbar{background:#e6e8eb;border:1px solid #c4c9d0}
.sthumb{position:absolute;left:20%;width:25%;top:2px;bottom:2px;background:#b9c0c9;border-radius:3px}
.sthumb.v{left:2px;right:2px;top:20%;height:25%;width:auto;bottom:auto}
.progress{background:#fff;border:1px solid #8a929d}
.fill{position:absolute;left:1px;top:1px;bottom:1px;width:40%;background:#5a9be6}
.separator .line,.sepitem .line{position:absolute;left:0;right:0;top:50%;height:0;border-top:1px solid #a3aab4}
.separator .line.v{left:50%;right:auto;top:0;bottom:0;width:0;height:auto;border-top:0;border-left:1px solid #a3aab4}
.custom,.blackbox,.unknown{border:1px dashed #7d8590;background:#f7f8fa;display:flex;align-items:center;justify-content:center;color:#6b737e}
.blackbox{background:repeating-linear-gradient(45deg,#e0e3e8 0,#e0e3e8 6px,#f3f4f6 6px,#f3f4f6 12px)}
.frame::before{content:"";position:absolute;left:0;right:0;bottom:0;top:calc(@LINE@px / 2);border:1px solid #a3aab4;border-radius:3px}
.frame.notitle::before{top:0}.frame.noframe::before{border-color:transparent}
.frame .legend{position:absolute;left:8px;top:0;padding:0 4px;background:#eceef1;color:#2f3a4a}
.tabs{border:1px solid #a3aab4;border-top:0}
.tabs::before{content:"";position:absolute;left:-1px;right:-1px;top:calc(@LINE@px + 7px);border-top:1px solid #a3aab4}
.tab{display:flex;align-items:center;justify-content:center;border:1px solid #a3aab4;border-bottom:0;border-radius:4px 4px 0 0;
  background:#dde1e6;cursor:pointer;overflow:hidden}
.tab.active{background:#eceef1;z-index:1}
.page{background:#eceef1}
.splitter{}
.sash{position:absolute;background:#d3d7dd}
.iconbox{background:#e4e7eb;border:1px solid #c4c9d0}
.toolbar{background:linear-gradient(#f7f8fa,#e2e5ea);border-bottom:1px solid #c4c9d0}
.statusbar{background:#e2e5ea;border-top:1px solid #c4c9d0}
.barmenu{background:#f7f8fa;border-bottom:1px solid #c4c9d0}
.submenu{display:flex;align-items:center;padding:0 4px;cursor:pointer;overflow:hidden}
.submenu.open{background:#3b6fc2;color:#fff}
.popup,.ctxmenu{background:#fff;border:1px solid #7d8590;box-shadow:2px 3px 6px rgba(0,0,0,.25)}
.item,.submenu.initem{display:flex;align-items:center;padding:0 8px;cursor:pointer;overflow:hidden}
.item:hover,.submenu.initem:hover{background:#3b6fc2;color:#fff}
.item .mark,.submenu .mark{border:0;background:transparent;margin-right:6px}
.checkitem .mark.on::after{content:"";display:block;margin:1px 0 0 4px;width:4px;height:8px;border:solid currentColor;border-width:0 2px 2px 0;transform:rotate(45deg)}
.radioitem .mark.on::after{content:"";display:block;margin:4px;width:6px;height:6px;border-radius:3px;background:currentColor}
.accel{margin-left:auto;padding-left:24px;color:#6b737e}
.item:hover .accel{color:#dbe6f7}
.more{margin-left:auto;border:4px solid transparent;border-left:5px solid currentColor}
.icon{border-radius:16px;background:#3b6fc2;color:#fff;display:flex;align-items:center;justify-content:center;font-size:20px}
.icon.warning{background:#d99a00}.icon.error{background:#c0392b}
.message{white-space:pre-wrap;overflow:hidden}
.entry,.flist,.fcombo{background:#fff;border:1px solid #8a929d}
.flist{background:repeating-linear-gradient(#fff 0,#fff @LINE@px,#f1f3f6 @LINE@px,#f1f3f6 calc(2*@LINE@px));border:1px solid #8a929d}
.fcombo::after{content:"";position:absolute;right:6px;top:50%;margin-top:-2px;border:4px solid transparent;border-top:5px solid #444}
.flabel{display:flex;align-items:center;white-space:pre;overflow:hidden}
.misfit{outline:2px solid #e0245e;outline-offset:-2px}
.given{position:absolute;outline:2px dashed #e0245e;outline-offset:-2px;pointer-events:none}
.given>span{position:absolute;right:3px;bottom:3px;padding:0 4px;background:#e0245e;color:#fff;white-space:pre}
#notes{font-family:KivPreview;font-size:13px;margin:8px;color:#1d1f23}
#notes>p{margin:0 0 4px}
.gl{z-index:30;cursor:help}
.gl:hover{background:rgba(59,111,194,.6)}
#band{position:absolute;z-index:29;background:rgba(59,111,194,.12);outline:1px dashed #3b6fc2;pointer-events:none}
#tip{position:fixed;z-index:100;max-width:420px;padding:4px 6px;background:#1d1f23;color:#fff;border-radius:3px;pointer-events:none;white-space:pre-wrap;overflow-wrap:anywhere}
[dir=rtl] .titlebar{padding-left:0;padding-right:8px}
[dir=rtl] .titlebar>i{margin-left:0;margin-right:auto}
[dir=rtl] .accel{margin-left:0;margin-right:auto;padding-left:0;padding-right:24px}
[dir=rtl] .frame .legend{left:auto;right:8px}
[dir=rtl] .arrow,[dir=rtl] .spin,[dir=rtl] .vbar{right:auto;left:0;border-left:0;border-right:1px solid #c4c9d0}
[dir=rtl] .arrow::after{left:auto;right:6px}
[dir=rtl] .value{left:auto;right:4px}
[dir=rtl] .rows{left:16px;right:0}
[dir=rtl] .mark{margin-right:0;margin-left:8px}
)CSS";

const char* const kPageScript = R"JS(
(function () {
  'use strict';
  const L = JSON.parse(document.getElementById('kivdb-layout').textContent);
  const W = L.widgets;
  const base = new Set(L.open);
  let open = new Set(base);
  const page = document.getElementById('page');
  const tip = document.getElementById('tip');
  const band = document.getElementById('band');
  const isMenu = (i) => W[i].c === 32 || W[i].c === 33;

  // A widget shows when its page is the active one, its menu is open and
  // its parent shows (parents come first).
  function visibility() {
    const v = new Array(W.length);
    for (let i = 0; i < W.length; i++) {
      const w = W[i];
      let own = true;
      if (w.c === 14 && !w.a) own = false;
      if (w.m >= 0 && !open.has(w.m)) own = false;
      v[i] = own && (w.p < 0 || v[w.p]);
    }
    return v;
  }
  function refresh() {
    const v = visibility();
    for (const e of page.querySelectorAll('[data-i]')) e.classList.toggle('hidden', !v[+e.dataset.i]);
    for (const e of page.querySelectorAll('[data-owner]')) e.classList.toggle('hidden', !v[+e.dataset.owner]);
    for (const e of page.querySelectorAll('[data-tab]')) {
      const p = +e.dataset.tab;
      e.classList.toggle('hidden', !v[W[p].p]);
      e.classList.toggle('active', !!W[p].a);
    }
    for (const e of page.querySelectorAll('[data-popup]')) {
      const m = +e.dataset.popup;
      e.classList.toggle('hidden', !(open.has(m) && v[m]));
    }
    for (const e of page.querySelectorAll('.submenu')) e.classList.toggle('open', open.has(+e.dataset.i));
  }
  // The chain of menus from this one out to the bar.
  function chain(i) {
    const s = new Set(base);
    for (let j = i; j >= 0 && isMenu(j); j = W[j].m === j ? -1 : W[j].m) s.add(j);
    return s;
  }
  page.addEventListener('click', (ev) => {
    const tab = ev.target.closest('[data-tab]');
    if (tab) {
      const p = +tab.dataset.tab;
      for (const w of W) if (w.p === W[p].p && w.c === 14) w.a = false;
      W[p].a = true;
      open = new Set(base);
      refresh();
      return;
    }
    const e = ev.target.closest('[data-i]');
    const i = e ? +e.dataset.i : -1;
    if (i >= 0 && W[i].c === 32) {
      open = open.has(i) && W[i].m < 0 ? new Set(base) : chain(i);
    } else {
      open = new Set(base);
    }
    refresh();
  });
  page.addEventListener('contextmenu', (ev) => {
    const e = ev.target.closest('[data-i]');
    if (!e) return;
    for (let i = +e.dataset.i; i >= 0; i = W[i].p) {
      const menu = W.findIndex((w) => w.p === i && w.c === 33);
      if (menu > 0) {
        ev.preventDefault();
        open = chain(menu);
        refresh();
        return;
      }
    }
  });

  function lineText(g, across, k) {
    const grid = L.grids[g];
    const line = (across ? grid.cols : grid.rows)[k];
    const what = across ? 'Column' : 'Row';
    let s = what + ' ' + k + ' of ' + W[grid.w].n + ': ' + line.size + ' px\n' +
      'minimum ' + line.min + ', natural ' + line.nat + ', +' + line.tow + ' toward natural, +' + line.extra +
      ' of the extra space' + (line.res ? ' (resizable)' : ' (not resizable)');
    for (const sp of line.spans)
      s += '\n' + W[sp[0]].n + ' spans ' + sp[1] + ' ' + (across ? 'columns' : 'rows') + ': +' + sp[2] + ' minimum, +' + sp[3] + ' natural';
    return s;
  }
  // The catalog key prefix: the names below the root, each with a dot.
  function keyPrefix(i) {
    let s = '';
    for (let j = i; j > 0; j = W[j].p) s = W[j].n + '.' + s;
    return s;
  }
  function describe(el) {
    if (el.dataset.line) {
      const [g, across, k] = el.dataset.line.split(':').map(Number);
      return lineText(g, across === 1, k);
    }
    const i = +(el.dataset.i ?? el.dataset.tab ?? el.dataset.owner);
    const w = W[i];
    const key = el.dataset.key ? 'key ' + el.dataset.key : w.word ? 'key ' + keyPrefix(i) + w.word : 'keys ' + keyPrefix(i) + '*';
    let s = w.n + '\n' + w.k + '\n' + key;
    if (el.dataset.misfit) s += '\n' + el.dataset.misfit;
    return s;
  }
  page.addEventListener('mouseover', (ev) => {
    const el = ev.target.closest('.gl,.tab,.part,[data-i]');
    if (!el) { tip.hidden = true; band.hidden = true; return; }
    tip.textContent = describe(el);
    tip.hidden = false;
    if (el.dataset.line) {
      const r = el.dataset.band.split(',').map(Number);
      Object.assign(band.style, { left: r[0] + 'px', top: r[1] + 'px', width: r[2] + 'px', height: r[3] + 'px' });
      band.hidden = false;
    } else {
      band.hidden = true;
    }
  });
  // The hover text stays inside the window: left of the pointer near the
  // right edge, above it near the bottom.
  page.addEventListener('mousemove', (ev) => {
    const w = tip.offsetWidth, h = tip.offsetHeight;
    const x = ev.clientX + 12 + w > window.innerWidth ? ev.clientX - 12 - w : ev.clientX + 12;
    const y = ev.clientY + 16 + h > window.innerHeight ? ev.clientY - 8 - h : ev.clientY + 16;
    tip.style.left = Math.max(x, 0) + 'px';
    tip.style.top = Math.max(y, 0) + 'px';
  });
  page.addEventListener('mouseleave', () => { tip.hidden = true; band.hidden = true; });
  refresh();
})();
)JS";

}  // namespace kivrender
