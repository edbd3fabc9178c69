#pragma once
// The interface utility component: regional settings, key filters, small text
// and date operations, and window presentation. One shared instance (see
// MiModulo's Util()). The value operations live in Utilidades.cpp, the window
// operations in UtilidadesVentanas.cpp.
#include <QDate>
#include <QString>

class QWidget;
class QComboBox;
class QAbstractButton;

// A text put into a box in one go as if it were typed (a paste): while one
// lives, the key filters read that box as the text stands so far, not as the
// box shows it, so each character is judged as typing would judge it and the
// box takes the result once. `control` is the control the filters are given
// (a combo box for its own box); `texto` and `cursor` are the caller's, kept
// up to date as characters go in.
class TecleoEnBloque {
public:
    TecleoEnBloque(const QWidget* caja, const QWidget* control, const QString& texto, const int& cursor);
    ~TecleoEnBloque();
    TecleoEnBloque(const TecleoEnBloque&) = delete;
    TecleoEnBloque& operator=(const TecleoEnBloque&) = delete;
    // The one that holds this control, or none.
    static const TecleoEnBloque* De(const QWidget* control);
    const QString& Texto() const { return texto_; }
    int Cursor() const { return cursor_; }

private:
    const QWidget* caja_;
    const QWidget* control_;
    const QString& texto_;
    const int& cursor_;
    const TecleoEnBloque* previo_;
};

class Utilidades {
public:
    // Set once at start, before any window opens.
    QDate FechaMinima{1900, 1, 1};
    QDate FechaMaxima{2099, 12, 31};
    QString TituloAplicacion;

    // Regional settings, read from the regional profile provider (Regional.h).
    QString SeparadorDecimal() const;
    QString SeparadorMiles() const;
    QString SeparadorFecha() const;
    QString GruposNumero() const; // start-up requires "3;0"
    QString DecimalesNumero() const; // start-up requires "2"
    QString GruposMoneda() const; // start-up requires "3;0"
    QString DecimalesMoneda() const; // start-up requires "2"

    // Key filters: the character code to keep, 0 swallows the key.
    int TeclaFecha(QWidget* control, int tecla) const;
    int TeclaEntero(QWidget* control, int tecla) const;
    int TeclaNumero(QWidget* control, int tecla) const;
    int TeclaImporte(QWidget* control, int tecla) const;
    // Checks and normalises the date typed in the control; true = refuse the entry.
    bool ValidarFecha(QWidget* control) const;
    // A typed date completed as the date prompts and date cells complete it: a
    // text that reads as a date by the regional conversion (VB::CDate) comes
    // back in the short date form; "" stays ""; a text of six or more
    // characters that reads as a number is taken as its first two characters,
    // the date separator, the next two, the separator and the rest ("150403",
    // "15042003"), and comes back in the short form when that reads as a date.
    // Anything else gives "" and *rechazada true: the caller then shows
    // AvisoFormatoFecha.
    static QString CompletarFecha(const QString& texto, bool* rechazada = nullptr);
    // What a date prompt or a date cell says as it refuses a text that is no
    // date: "El formato para la fecha es: " with today's date in the short form
    // (`hoy`, for the rules that are given the day rather than read it).
    static QString AvisoFormatoFecha();
    static QString AvisoFormatoFecha(const QDate& hoy);

    // Text operations.
    QString SoloDigitos(const QString& texto) const;
    QString TextoAntes(const QString& texto, const QString& separador) const;
    QString TextoDespues(const QString& texto, const QString& separador) const;
    // Typed search text as a LIKE pattern: blanks trimmed and, with a wildcard
    // given, inner blanks and "*" turned into it. Not yet an SQL literal:
    // quote it with SqlTexto.
    QString PrepararBusqueda(const QString& texto, const QString& comodin) const;
    // "MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"; "" when the text is no amount.
    QString NumeroEnLetras(const QString& importe) const;
    QDate UltimoDiaMes(const QDate& fecha) const;

    // Window operations.
    void PrepararFormulario(QWidget* ventana);
    void AjustarFormulario(QWidget* ventana);
    void ResaltarBoton(QAbstractButton* boton);
    void QuitarResaltado(QWidget* ventanaOControl, bool bandera);
    bool CamposCompletos(QWidget* ventana, const QString& contenedor);
    int ContenedorConDatos(QWidget* ventana, const QString& contenedor);
    void AjustarCombo(QComboBox* combo);
};
