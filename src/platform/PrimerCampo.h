#pragma once
// Where a window's keyboard starts. Qt gives a window's first focus to the
// first control of its focus chain, which may be a tab bar (no frame drawn,
// typed digits go nowhere), a read-only box or a control of a hidden page.
class QWidget;

// The first control inside `contenedor`, in the order Tab goes, that the user
// can type into or press: shown, enabled, taking the focus by Tab, not a tab
// bar, and a box not read-only (`contenedor` itself, when it is such a
// control). nullptr when there is none.
QWidget* PrimerCampo(QWidget* contenedor);

// Marks the window of `control` as worked by keys, so that the style draws
// the focus frame of a button, option or check box from its opening (Qt
// takes the mark off as a window shows and puts it back at the first Tab),
// and puts the focus on `control`. Nothing when `control` is null.
void EnfocarAlAbrir(QWidget* control);
