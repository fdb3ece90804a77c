// The code editor of the page's Código (CodeMirror 6), bundled into one
// classic script at build time (laboratorio.mjs): a page opened as a file
// loads no module. Laid in self.EditorLab.
import { EditorState } from '@codemirror/state';
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import {
  bracketMatching, indentOnInput, syntaxHighlighting, defaultHighlightStyle,
} from '@codemirror/language';
import { cpp } from '@codemirror/lang-cpp';

// What CodeMirror says, in the page's Portuguese.
const frases = EditorState.phrases.of({
  'Control character': 'Caractere de controle',
  'Go to line': 'Ir para a linha',
  go: 'ir',
});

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
    syntaxHighlighting(defaultHighlightStyle),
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
