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
    // The one reader of a typed date, for every date box and prompt: day, month
    // and year parted by any non-digit ("5/3/03", "05-03-2003", "5 3 2003"), or
    // run together as ddmmyy / ddmmyyyy; day and month alone take the current
    // year. Invalid when the text reads as no calendar day.
    static QDate LeerFecha(const QString& texto);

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
