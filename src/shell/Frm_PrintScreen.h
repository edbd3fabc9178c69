#pragma once
// The hidden print-screen window: loaded at start, it watches for the Print
// key and prints a capture of the program's active window. It also carries the
// printer set-up that every printout calls (DialogoImpresora).
//
// On this platform the Print key is seen while the program has the keyboard
// focus (an application-wide event filter), and the capture is of the
// program's own active window, not of the whole screen.
#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class VSPrinter;
class VistaImpresion;

class Frm_PrintScreen : public QWidget {
    Q_OBJECT
public:
    // The one shared instance, created hidden on first use.
    static Frm_PrintScreen& Instancia();

    // The printer set-up (shell/Impresion.h).
    bool DialogoImpresora();

    // The last capture.
    const QImage& Picture1() const { return imagen_; }
    void FijarImagen(const QImage& img);

    // What the Print key starts: capture the active window, offer to print
    // it, and leave the capture on the clipboard in place of the key's own copy.
    // The preview opens as a modal window of its own in front of the captured
    // one, whatever that is (a modal window would otherwise block it); it
    // returns at once, and "Cancelar Impresión" closes it.
    void ImprimirPantalla();

    // Captures (device pixels; the image's device-pixel ratio tells its logical size).
    static QImage CapturaFormulario(QWidget* w); // the window as drawn, frame excluded
    static QImage CapturaCliente(QWidget* w);
    static QImage CapturaPantalla();
    static QImage CapturaVentanaActiva();

    // Prints the picture on the page: at its own size, centred at the top, when
    // it is no wider than the page less one inch; otherwise from the top-left
    // corner at the page's width less 400 twips, keeping its proportions.
    static void ImprimeImagenAjustada(VSPrinter& vp, const QImage& img);
    // Width and height of a capture in twips, as the screen shows it.
    static QSizeF TamanoTwips(const QImage& img);

    // The preview of the last capture while it is open, else nullptr.
    VistaImpresion* Vista() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm_PrintScreen();
    QImage imagen_;
    QLabel* picture1_ = nullptr;
    QPointer<VistaImpresion> vista_;
    bool ocupado_ = false;
};

// Loads the window (off screen, hidden) and starts the Print-key watch.
void MostrarPrintScreen();
