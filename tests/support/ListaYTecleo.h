#pragma once
// A list of stored records in a real window, with the user's typing elsewhere
// on the screen: Enter on the list moves on as Tab does and loads nothing (the
// typing stays); an arrow key or a click on an item loads the record.
#include <QString>
#include <functional>

class QListWidget;

namespace ListaYTecleo {

struct Caso {
    QListWidget* lista = nullptr;
    // The user's typing somewhere else in the window, by real keys.
    std::function<void()> teclear;
    // What that typing left on the screen, and the key of the record loaded.
    std::function<QString()> pantalla;
    std::function<QString()> cargado;
    // Takes the focus to the list as the user does; by default Shift+Tab from
    // the control typed last, as often as the tab order needs.
    std::function<void()> irALaLista;
};

// Types, goes to the list, presses Enter (Return and the keypad's Enter):
// the focus leaves the list for the control a Tab from the list reaches, the
// typing is still on the screen and the loaded record is the same.
void EnterSigueSinCargar(const Caso& c);

// An arrow key on the list, then a click on an item, each load its record
// over the typing.
void FlechaYClicCargan(const Caso& c);

} // namespace ListaYTecleo
