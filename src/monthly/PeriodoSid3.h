#pragma once
// The period and trámite of a new monthly return, without the dialog: the
// month and year boxes' normalisation, the period proposed, the rate as the
// return keeps it, and the acceptance checks in their order.
#include <QDate>
#include <QString>

class AccesoDatos;

namespace PeriodoSid3 {

// The month box on leaving: the number it begins with as plain digits ("007"
// -> "7"); outside 1 to 12 the box is emptied and `fuera` is set.
struct Mes {
    QString texto;
    bool fuera = false;
};
Mes NormalizarMes(const QString& texto);
// The year box on leaving: above 2200 -> 2200; below 100 -> + 1900; at least
// four digits ("45" -> "1945", "250" -> "0250", "" -> "1900").
QString NormalizarAnio(const QString& texto);
// The month before today's: month without a leading zero, four-digit year.
void PeriodoPropuesto(const QDate& hoy, QString& mes, QString& anio);
// The month's rate as a single-precision number written as text ("1,55").
QString TasaComoTexto(double tasa);

// The trámites of the kind list: code and description.
constexpr int kAnticipo = 4;
constexpr int kRectificativa = 5;

// The acceptance of a period: nothing (a box empty), a refusal with its
// message, or the period accepted with its rate's text.
struct Aceptacion {
    enum Estado { Nada, Rechazo, Aceptado } estado = Nada;
    QString mensaje;
    int estilo = 0; // message box flags of the refusal
    bool alTramite = false; // the refusal sends the focus to the kind list
    QString tasa;
};
// tramite 0 = no kind chosen.
Aceptacion Aceptar(AccesoDatos& datos, const QString& mes, const QString& anio, int tramite, qlonglong cmdId,
                   qlonglong cp01Id, const QDate& hoy, const QString& separadorFecha);
// The one acceptance check that stored returns decide, which another program
// may change between the dialog and the first save (that save makes it again,
// inside its transaction): an Anticipo of the period already stored under the
// filing, or, for a Rectificativa, none stored under any filing of the
// taxpayer. Nada when the period may be stored; a count that cannot be read
// refuses.
Aceptacion ComprobarAnticipo(AccesoDatos& datos, const QString& mes, const QString& anio, int tramite, qlonglong cmdId,
                             qlonglong cp01Id, const QString& separadorFecha);

} // namespace PeriodoSid3
