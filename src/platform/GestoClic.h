#pragma once
// A click is one gesture: its press and its release. When a window refuses a
// press (the control being left refused it, or the press did its work
// elsewhere, as on a tab), the press's own release goes with it, so the
// button under it is not clicked, and no other release does: that release
// may have gone already to a message box the refusal showed, while the user
// held the button, and the user's next click is a new gesture that must
// count whole.
class QEvent;
class QMouseEvent;
class QWidget;

class GestoClic {
public:
    // Every press and release the application sees, in any window, before
    // the window looks at it. True when it is the release of a press this
    // window swallowed and it reached this window (`propia`): it is swallowed too.
    bool Ver(const QEvent* ev, bool propia);
    // A press the window swallowed: its release goes too, if it is still to come.
    void Tragar(const QMouseEvent* presion);
    // Whether the release of a swallowed press is still to come.
    bool Pendiente() const { return boton_ != 0; }

    // The click whose press is on its way to a widget of `ventana` was
    // refused as it took the focus (the control being left, a box or a
    // grid's cell, kept it): the press is swallowed wherever in the window
    // it lands, not only on the control that took the focus (a list's or a
    // grid's rows lie on its viewport, a combo box's own box is a child of
    // it), and with it the rest of that gesture: the context menu a right
    // press opens, a drag with the button held, and its own release. So
    // nothing the click would do is done: no row chosen, no option or check
    // turned, no list dropped, no button pressed. A focus moved by code
    // brings no press: nothing then waits past the moment.
    static void TragarClicRechazado(QWidget* ventana);

private:
    int boton_ = 0; // the swallowed press's button while its release is to come
};
