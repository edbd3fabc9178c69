#pragma once
// The status strip "Mensaje" of a window: one label, filled with the window's
// colour and framed, that stands in front of every other control while a
// notice shows and is hidden otherwise.
//
// - Place: centred on the window, or on one of its controls (a tab control),
//   or on a fixed rectangle the window gives. The strip keeps its own size
//   (the window may set it) and widens to a notice longer than it, never past
//   the window.
// - A failure is shown whole: the strip wraps the text and grows around its
//   place until every line shows, moved up or down off any button the user
//   may need next; it stays until the user's next key or click in the window.
//   Input that was already waiting when the failure appeared (keys typed
//   while the window was busy on a lock) is not that next gesture.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

class Franja {
public:
    explicit Franja(QWidget* ventana);

    // The window's strip: its own child named "Mensaje", made at the window's
    // centre when it has none. It is filled and put directly on the window.
    QWidget* Control();

    // Where the strip stands: centred on `zona` (nullptr: the window), or on
    // a fixed rectangle of the window.
    void CentrarEn(QWidget* zona);
    void FijarLugar(const QRect& lugar);
    // Where the strip stands now for an ordinary notice of its own size.
    QRect Lugar();

    void Mostrar(const QString& texto);
    void MostrarFalla(const QString& texto);
    void Ocultar();
    bool FallaVisible() const { return falla_.visible; }
    // A notice over whatever the strip shows (or not), for the time the
    // window waits; QuitarEspera puts back what was there, as it was.
    void AvisarEspera(const QString& texto);
    void QuitarEspera();

    // Any event the window sees: the user's next key or click in the window
    // after a failure appeared hides it.
    void AlGesto(QWidget* w, QEvent* ev);

private:
    QLabel* etiqueta();
    void colocar(QLabel* l, const QString& texto);
    void devolver();
    bool esperabaAntes(const QEvent* ev) const;
    QSize propio(const QWidget* m);
    void poner(QWidget* m, const QRect& r);

    QWidget* ventana_;
    QPointer<QWidget> zona_;
    QRect fijo_;
    QSize propio_; // the strip's own size
    QRect puesto_; // where this class last put it
    struct Falla {
        bool visible = false;
        bool ajuste = false;
        qint64 desde = 0; // the monotonic clock's ms when it appeared
    } falla_;
    struct {
        bool activa = false;
        bool visible = false;
        bool ajuste = false;
        QString texto;
        QRect geometria, puesto;
        Falla falla;
    } previo_;
};
