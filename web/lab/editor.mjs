// The code editor of the page's Código (CodeMirror 6), bundled into one
// classic script at build time (laboratorio.mjs): a page opened as a file
// loads no module. Laid in self.EditorLab.
import { EditorState } from '@codemirror/state';
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import {
  bracketMatching, indentOnInput, syntaxHighlighting, HighlightStyle,
} from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { cpp } from '@codemirror/lang-cpp';

// What CodeMirror says, in the page's Portuguese.
const frases = EditorState.phrases.of({
  'Control character': 'Caractere de controle',
  'Go to line': 'Ir para a linha',
  go: 'ir',
});

// C++'s colours, each readable on white and on the cursor's line (at
// least 4.5 to 1): CodeMirror's own are fainter.
const cores = HighlightStyle.define([
  { tag: [tags.keyword, tags.controlKeyword, tags.modifier, tags.operatorKeyword], color: '#5a1d8c' },
  { tag: [tags.string, tags.character, tags.special(tags.string)], color: '#9c1a1a' },
  { tag: [tags.number, tags.bool, tags.null], color: '#0b5c4c' },
  { tag: [tags.lineComment, tags.blockComment, tags.comment], color: '#35611c', fontStyle: 'italic' },
  { tag: [tags.processingInstruction, tags.meta], color: '#6b3b00' },
  { tag: [tags.typeName, tags.namespace], color: '#1c4f8c' },
  { tag: tags.invalid, color: '#a00000' },
]);

// An editor in pai named nome, holding texto; aoMudar(texto) on every change.
function cria(pai, nome, texto, aoMudar) {
  const extensoes = [
    frases,
    lineNumbers(),
    highlightActiveLineGutter(),
    highlightActiveLine(),
    drawSelection(),
    history(),
    indentOnInput(),
    bracketMatching(),
    syntaxHighlighting(cores),
    // Long lines wrap: no region to scroll sideways, on a phone neither.
    EditorView.lineWrapping,
    cpp(),
    EditorState.tabSize.of(4),
    // Tab indents; Esc then Tab leaves the editor, as CodeMirror has it.
    keymap.of([...defaultKeymap, ...historyKeymap, indentWithTab]),
    EditorView.contentAttributes.of({ 'aria-label': nome, lang: 'en', spellcheck: 'false' }),
    EditorView.updateListener.of((u) => {
      if (u.docChanged) {
        aoMudar(u.state.doc.toString());
      }
    }),
  ];
  const view = new EditorView({ parent: pai, state: EditorState.create({ doc: texto, extensions: extensoes }) });
  return {
    texto: () => view.state.doc.toString(),
    // Another text in place (not an edit of the student's: no history).
    poe: (t) => {
      view.setState(EditorState.create({ doc: t, extensions: extensoes }));
    },
    linha: (n, coluna) => {
      const l = view.state.doc.line(Math.max(1, Math.min(n, view.state.doc.lines)));
      const pos = Math.min(l.from + Math.max(0, (coluna || 1) - 1), l.to);
      view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
      view.focus();
    },
    foca: () => view.focus(),
    destroi: () => view.destroy(),
  };
}

self.EditorLab = { cria };
