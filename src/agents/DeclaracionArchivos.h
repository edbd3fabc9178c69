#pragma once
// The agents' declaration files IB16 (withholdings) and AP02 (collections):
// one fixed-width record of digits, blanks and minus signs per register row
// the declaration took, scrambled with the declaration number and written to
// "Archivos" as "IB16_" / "AP02_" + number + ".txt", then offered for the
// diskette copy. The field and record rules take plain values and are what
// the tests check byte for byte; the writers read the rows themselves.
//
// Filed figures are never cut: a value wider than its field writes no file
// and the message names the row and the field.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QWidget;

namespace DeclaracionArchivos {

// ---- Fields -------------------------------------------------------------------

// The digits of the text, zero-filled on the left to `ancho` (the last
// `ancho` digits when there are more).
QString CampoDigitos(const QString& texto, int ancho);

// A numeric field: the digits of the value written with `decimales`
// decimals, right-aligned and zero-filled, no sign. A value that is not a
// number (null included) gives zeros. `cabe` is false when the digits are
// more than the field holds.
struct Campo {
    QString texto;
    bool cabe = true;
};
Campo CampoImporte(const QVariant& valor, int ancho, int decimales = 2);

// A date as DDMMYY (anioCompleto false) or DDMMYYYY; zeros when the value is no date.
QString CampoFecha(const QVariant& valor, bool anioCompleto);

// "-" for a number below zero, else one blank.
QString CampoSigno(const QVariant& valor);

// ---- Records ------------------------------------------------------------------

// One register row as the writers read it; the name and date only serve the
// message of a value that does not fit.
struct FilaDeclaracion {
    QString contribuyente;
    QVariant ibrutos, cuit, comprobante, fecha, alicuota, baseImponible, importe;
};

// A record, or the reason it cannot be written ("" when it can).
struct Registro {
    QString linea;
    QString error;
    bool Bien() const { return error.isEmpty(); }
};

// IB16 header, 70 characters: agent (5), number (7), "1", the declaration
// total (15, two decimals), 42 blanks. `total` is the total as the payment
// window shows it (regional text).
Registro CabeceraIB16(const QString& numAgente, const QString& numero, const QString& total);
// IB16 detail, 70 characters: agent (5), number (7), "2", gross-income
// number (11), CUIT (11), receipt (7), date DDMMYY, rate (6, four decimals),
// amount (15), sign.
Registro DetalleIB16(const QString& numAgente, const QString& numero, const FilaDeclaracion& fila);
// AP02 record, 82 characters: agent (5), number twice (7 + 7), gross-income
// number (11), CUIT (11), date DDMMYYYY, invoice (13), base (9), its sign,
// amount (9), its sign.
Registro RegistroAP02(const QString& numAgente, const QString& numero, const FilaDeclaracion& fila);

// ---- Files --------------------------------------------------------------------

// What the payment window hands to the writers.
struct EntradaDeclaracion {
    QString numeroFormulario; // the declaration number, seven digits
    qlonglong cmdId = 0; // the current taxpayer
    QString numAgente; // "####/#": withholding number (IB16) or collection number (AP02)
    QString importeTotal; // IB16: the declaration total, as its page prints it
    QString periodoDesde, periodoHasta; // AP02: the period boxes' texts
};

// The rows of the declaration: every register row of the taxpayer (all its
// filings) carrying the number, by date and order of entry. False when the
// query failed (*error says why).
bool FilasIB16(const EntradaDeclaracion& e, std::vector<FilaDeclaracion>& filas, QString* error = nullptr);
bool FilasAP02(const EntradaDeclaracion& e, std::vector<FilaDeclaracion>& filas, QString* error = nullptr);

// The lines of the file, or the message that stops it ("" when none).
struct Contenido {
    QStringList lineas;
    QString error;
};
Contenido ContenidoIB16(const EntradaDeclaracion& e, const std::vector<FilaDeclaracion>& filas);
Contenido ContenidoAP02(const EntradaDeclaracion& e, const std::vector<FilaDeclaracion>& filas);

QString NombreIB16(const QString& numero); // "IB16_" + number + ".txt"
QString NombreAP02(const QString& numero); // "AP02_" + number + ".txt"

// The writers behind the declaration print: "Generando Disquette..." in the
// window's status strip while they run, the rows read, the file built whole
// and written, then the diskette copy offered. Any failure is told in a
// message and no copy is offered: a refused row or an unreadable database
// leaves no file of that number; a file that cannot be written (a full disk)
// leaves the earlier file as it was, the message naming the cause. AP02 first
// refuses an empty period ("Debe tener ingresado el período que desea
// informar..."). True when the file was written.
bool GeneraDisqueteIB16(const EntradaDeclaracion& e, QWidget* ventana = nullptr);
bool GeneraDisqueteAP02(const EntradaDeclaracion& e, QWidget* ventana = nullptr);

} // namespace DeclaracionArchivos
