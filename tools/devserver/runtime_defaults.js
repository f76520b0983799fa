"use strict";
// Test actions for what the web view runtime gives the chat page: its keys,
// find in page, and the spelling suggestions of its context menu. The chat
// page's own script polls for actions and owns report().

let watchingKeys = false;
const keptKeys = new Set();
function chordOf(event) {
  return (event.ctrlKey ? "Ctrl+" : "") + (event.altKey ? "Alt+" : "") + (event.shiftKey ? "Shift+" : "") + event.key;
}
document.addEventListener("keydown", (event) => {
  const chord = chordOf(event);
  const kept = keptKeys.has(chord);
  if (kept) event.preventDefault();
  if (watchingKeys || kept) report("key", { chord: chord, kept: kept });
});
window.addEventListener("popstate", () => report("popstate", { search: location.search }));

// The test web extension hands the context menu WebKit built to the page.
window.addEventListener("orvel-test-context-menu", (event) => report("context-menu", event.detail));

let findWords = null;
document.addEventListener("selectionchange", () => {
  const selection = document.getSelection();
  const word = selection.anchorNode && selection.anchorNode.parentElement;
  if (findWords && word && findWords.contains(word)) {
    report("found", { text: selection.toString(), index: Number(word.dataset.index) });
  }
});

Object.assign(actions, {
  "watch-keys": () => { watchingKeys = true; report("watching-keys"); },
  "keep-f5": () => { keptKeys.add("F5"); report("kept-f5"); },
  // A history entry made on a real click: WebKit's back and forward skip
  // entries a script adds without the user's doing.
  "arm-history-step": () => {
    const cover = document.createElement("div");
    cover.style.cssText = "position: fixed; inset: 0;";
    cover.onclick = () => {
      cover.remove();
      const step = "?step=" + Date.now();
      history.pushState(null, "", step);
      report("pushed", { search: step });
    };
    document.body.append(cover);
    report("history-armed");
  },
  // Three words to find, each in its own element so that the selection says which.
  "show-find-text": () => {
    findWords = document.createElement("p");
    for (let i = 0; i < 3; i++) {
      const word = document.createElement("span");
      word.dataset.index = i;
      word.textContent = "quokka";
      findWords.append(word, " and ");
    }
    document.querySelector("header").append(findWords);
    report("find-text-shown");
  },
  "focus-composer": () => {
    const input = document.getElementById("text");
    input.value = "";
    input.focus();
    report("composer-focused");
  },
  "read-composer": () => { report("composer", { value: document.getElementById("text").value }); },
});
