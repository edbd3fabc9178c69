#include "support/CierreX.h"

#include "support/EventosX.h"

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// An X connection of the test's own, to the display the program uses.
class Conexion {
public:
    Conexion()
    {
        int pantalla = 0;
        c_ = xcb_connect(qgetenv("DISPLAY").constData(), &pantalla);
        if (xcb_connection_has_error(c_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < pantalla && it.rem; ++i) xcb_screen_next(&it);
        if (it.rem) raiz_ = it.data->root;
    }
    ~Conexion() { xcb_disconnect(c_); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    bool Valida() const { return raiz_ != 0; }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t Raiz() const { return raiz_; }

    // The frame a window manager put around `w`: its ancestor just below the
    // root, as the server has it now. Empty when `w` has none (a bare server).
    QRect Marco(xcb_window_t w) const
    {
        for (int nivel = 0; Valida() && w && nivel < 16; ++nivel) {
            xcb_query_tree_reply_t* arbol = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!arbol) return {};
            const xcb_window_t padre = arbol->parent;
            std::free(arbol);
            if (padre != raiz_) {
                w = padre;
                continue;
            }
            if (nivel == 0) return {}; // the window itself lies on the root: no frame
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
            if (!g) return {};
            const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            std::free(g);
            return r;
        }
        return {};
    }
    // Where the inside of `w` lies on the screen, as the server has it.
    QPoint Origen(xcb_window_t w) const
    {
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, raiz_, 0, 0), nullptr);
        if (!r) return {};
        const QPoint p(r->dst_x, r->dst_y);
        std::free(r);
        return p;
    }

    xcb_atom_t Atomo(const char* nombre) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // A round trip: every request sent so far has reached the server (one
    // flushed alone and disconnected at once was lost now and then).
    void Sincronizar() const { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t raiz_ = 0;
};

} // namespace

namespace CierreX {

bool CajaDeCierre(QWidget* ventana)
{
    if (!ventana) return false;
    Conexion x;
    const auto id = xcb_window_t(ventana->winId());
    const QRect marco = x.Marco(id);
    if (!marco.isValid()) return false;
    // The title bar is what the frame holds above the window; its buttons
    // are squares of about its height, the close button last at its right.
    const int titulo = x.Origen(id).y() - marco.top();
    if (titulo <= 0) return false;
    const QPoint boton(marco.right() - titulo / 2, marco.top() + titulo / 2);
    return EventosX::ClicEn(ventana, ventana->mapFromGlobal(boton));
}

bool PedirCierre(QWidget* ventana)
{
    if (!ventana) return false;
    Conexion x;
    if (!x.Valida()) return false;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(ventana->winId());
    e.type = x.Atomo("WM_PROTOCOLS");
    e.data.data32[0] = x.Atomo("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.c(), 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    x.Sincronizar();
    return e.type != XCB_ATOM_NONE && e.data.data32[0] != XCB_ATOM_NONE;
}

} // namespace CierreX
