#pragma once
// Due date, payment date and late interest of a monthly return, without the
// window: the due date proposed for a period, the default payment date, the
// trámites that carry index interest, the interest and total from the
// balance and the two indices, and the index of a day read from Indices.
#include <QDate>
#include <QString>

class AccesoDatos;

namespace FechasSid3 {

// The 15th of the month after the period, moved off a Saturday or Sunday to
// the Monday (holidays are not considered). Invalid for no period.
QDate VencimientoPropuesto(int mes, int anio);
// The 1st of the due date's month while today lies in an earlier month, else today.
QDate PagoPropuesto(const QDate& vencimiento, const QDate& hoy);
// Whether the trámite is charged interest by the index table (1, 2, 4, 12, 25).
bool TramiteConIndice(int tramite);

// Interest and total to deposit. With a computed interest (`bloqueado`) both
// come from balance x index difference (a difference of 0 or less counts 0),
// each rounded only when formatted; with a typed one the total is balance +
// the typed amount (0 when it is no number) and the interest text is kept.
struct Resultado {
    QString interes; // "" with a typed interest: the box stays as typed
    QString total;
};
Resultado Calcular(double saldo, double indiceVto, double indicePago, bool bloqueado, const QString& tipeado);

// The index of a day.
struct Indice {
    enum Estado { Hay, Falta, Error } estado = Error;
    double valor = 0;
};
Indice LeerIndice(AccesoDatos& datos, const QDate& dia);
// The latest day with an index; invalid when the table is empty or cannot be read.
QDate UltimoDiaIndice(AccesoDatos& datos);

} // namespace FechasSid3
