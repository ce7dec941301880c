#!/usr/bin/env python3
"""No page looks for another page's controls by name.

   controles_das_paginas.py <source dir>     checks the tree; exit 1 with the places
   controles_das_paginas.py --casos          plants each fault in a small tree and
                                             checks that it is found

A source of a page library (<subsystem>/pages/*.cpp|h) may look up by a
literal name only the controls of the forms it includes (ui_<form>.h ->
forms/<form>.ui), and never through the window or a parent widget.
"""
import pathlib
import re
import sys
import tempfile

PELA_JANELA = re.compile(r"\b(window|parentWidget|topLevelWidget|nativeParentWidget)\(\)\s*->\s*findChild")
POR_NOME = re.compile(
    r"findChild\s*<[^>]*>\s*\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)?\s*\(?\s*\"([^\"]*)\"")
FORMULARIO = re.compile(r"#include\s+\"ui_(\w+)\.h\"")
NOME_NO_UI = re.compile(r"\bname=\"([^\"]+)\"")


def nomes_dos_formularios(raiz, texto):
    nomes = set()
    for form in FORMULARIO.findall(texto):
        ui = raiz / "forms" / (form + ".ui")
        if ui.exists():
            nomes.update(NOME_NO_UI.findall(ui.read_text(encoding="utf-8", errors="replace")))
    return nomes


def fontes_das_paginas(raiz):
    # The build trees are left out before they are walked: tests running
    # beside this one create and remove folders there.
    for topo in sorted(raiz.iterdir()):
        if not topo.is_dir() or topo.name.startswith((".", "build")):
            continue
        for f in sorted(topo.glob("**/pages/*")):
            partes = f.relative_to(raiz).parts
            if f.suffix in (".cpp", ".h") and "tests" not in partes:
                yield f


def confere(raiz):
    raiz = pathlib.Path(raiz)
    faltas = []
    for f in fontes_das_paginas(raiz):
        texto = f.read_text(encoding="utf-8", errors="replace")
        proprios = nomes_dos_formularios(raiz, texto)
        for n, linha in enumerate(texto.splitlines(), 1):
            onde = "%s:%d" % (f.relative_to(raiz), n)
            if PELA_JANELA.search(linha):
                faltas.append(onde + ": looks for a control through the window or a parent widget")
            for nome in POR_NOME.findall(linha):
                if nome and "%" not in nome and nome not in proprios:
                    faltas.append(onde + ": looks for '%s', which none of its own forms holds" % nome)
    return faltas


CASOS = {
    # name: (files, expected fault or None)
    "limpo": ({"forms/pagA.ui": '<widget name="Edit1"/>',
               "sub/pages/pagina_a.cpp": '#include "ui_pagA.h"\nauto *e = findChild<QLineEdit *>(QStringLiteral("Edit1"));\n'},
              None),
    "janela": ({"forms/pagA.ui": '<widget name="Edit1"/>',
                "sub/pages/pagina_a.cpp": '#include "ui_pagA.h"\nauto *e = window()->findChild<QLineEdit *>(QStringLiteral("Edit1"));\n'},
               "through the window"),
    "outra_pagina": ({"forms/pagA.ui": '<widget name="Edit1"/>', "forms/pagB.ui": '<widget name="Image1"/>',
                      "sub/pages/sub_a.cpp": '#include "ui_pagA.h"\nauto *i = b.findChild<QLabel *>(QStringLiteral("Image1"));\n'},
                     "looks for 'Image1'"),
    "sem_formulario": ({"forms/pagB.ui": '<widget name="BitBtn87"/>',
                        "sub/pages/ganchos.cpp": 'if (auto *r = s.findChild<QPushButton *>(QLatin1String("BitBtn87")))\n'},
                       "looks for 'BitBtn87'"),
}


def casos():
    falhas = 0
    for nome, (arquivos, esperado) in CASOS.items():
        with tempfile.TemporaryDirectory() as d:
            for caminho, conteudo in arquivos.items():
                p = pathlib.Path(d) / caminho
                p.parent.mkdir(parents=True, exist_ok=True)
                p.write_text(conteudo, encoding="utf-8")
            faltas = confere(d)
            certo = not faltas if esperado is None else any(esperado in f for f in faltas)
            print("case %s: %s" % (nome, "ok" if certo else "FAILED " + repr(faltas)))
            falhas += 0 if certo else 1
    return falhas


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--casos":
        sys.exit(1 if casos() else 0)
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faltas = confere(sys.argv[1])
    for f in faltas:
        print(f)
    sys.exit(1 if faltas else 0)
