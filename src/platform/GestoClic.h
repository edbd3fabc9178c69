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

private:
    int boton_ = 0; // the swallowed press's button while its release is to come
};
