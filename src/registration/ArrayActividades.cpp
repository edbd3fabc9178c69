/*
 * Fills and empties the rows of one activity array. Every read goes through Celda, so an empty or
 * null cell counts as "". PrimeraFilaVacia gives the row an add writes. AgregarActividad clears
 * MiModulo::ActividadElegida, runs the picker, and checks the chosen activity, and the second one
 * of a pair, against the filled rows with FilaIgual. BorrarActividad closes the gap it leaves.
 */
#include "registration/ArrayActividades.h"

#include "platform/Dialogos.h"
#include "shell/MiModulo.h"

namespace Actividades {

void Dimensionar(XArrayDB& array) { CP01::PrepararArray(array); }

QString Celda(const XArrayDB& array, int fila, int col)
{
    const QVariant v = array.Value(fila, col);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool ConActividad(const XArrayDB& array, int fila) { return !Celda(array, fila, Codigo).isEmpty(); }

int PrimeraFilaVacia(const XArrayDB& array)
{
    for (int f = array.LowerBound(1); f <= array.UpperBound(1); ++f)
        if (!ConActividad(array, f)) return f;
    return -1;
}

namespace {
bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// desde is 0 for the first activity of a pair and 5 for the second; the rate is named only when
// conAlicuota is set.
QString mensajeDuplicado(int desde, bool conAlicuota)
{
    const QString* e = MiModulo::ActividadElegida;
    QString m = QStringLiteral("Ud. ya tiene ingresada la actividad ") + e[desde] + QStringLiteral(" ") + e[desde + 1];
    if (conAlicuota) m += QStringLiteral(" alicuota ") + e[desde + 2];
    return m + QStringLiteral("...");
}

// Slot desde + c goes to column c, for each column from Codigo to BaseMinimo; the start and end
// dates of the row are emptied.
void escribir(XArrayDB& array, int fila, int desde)
{
    for (int c = Codigo; c <= BaseMinimo; ++c) array.SetValue(fila, c, MiModulo::ActividadElegida[desde + c]);
    array.SetValue(fila, Fecha, QString());
    array.SetValue(fila, FhCese, QString());
}
} // namespace

int FilaIgual(const XArrayDB& array, const QString& codigo, const QString& alicuota, const QString& minimo)
{
    for (int f = array.LowerBound(1); f <= array.UpperBound(1); ++f)
        if (igual(Celda(array, f, Codigo), codigo) && igual(Celda(array, f, Alicuota), alicuota) &&
            igual(Celda(array, f, BaseMinimo), minimo))
            return f;
    return -1;
}

Agregado AgregarActividad(XArrayDB& array, bool conAlicuota, const std::function<void()>& elegir)
{
    QString* e = MiModulo::ActividadElegida;
    // The row stays in MiModulo::FilaActividad after the return, and holds the second row when a
    // pair is written.
    MiModulo::FilaActividad = PrimeraFilaVacia(array);
    if (MiModulo::FilaActividad < 0) {
        // With rows 0..9 the message says 10.
        Dlg::MsgBox(QStringLiteral("El sistema admite un máximo de ") + QString::number(array.UpperBound(1) + 1) +
                    QStringLiteral(" actividades..."));
        return Agregado::Lleno;
    }
    // Cleared before the picker runs, so a picker closed without a choice leaves slot 0 empty and
    // the add ends as cancelled.
    for (int i = 0; i < 10; ++i) e[i].clear();
    if (elegir) elegir();
    if (e[0].isEmpty()) return Agregado::Cancelado;

    if (FilaIgual(array, e[0], e[2], e[4]) >= 0) {
        Dlg::MsgBox(mensajeDuplicado(0, conAlicuota));
        return Agregado::Duplicado;
    }
    escribir(array, MiModulo::FilaActividad, 0);
    if (e[5].isEmpty()) return Agregado::Uno;

    if (FilaIgual(array, e[5], e[7], e[9]) >= 0) {
        Dlg::MsgBox(mensajeDuplicado(5, conAlicuota));
        return Agregado::SegundoDuplicado;
    }
    // Rows fill from the top, so the row after the first empty one is also empty when it exists.
    MiModulo::FilaActividad += 1;
    if (MiModulo::FilaActividad <= array.UpperBound(1)) {
        escribir(array, MiModulo::FilaActividad, 5);
        return Agregado::Par;
    }
    Dlg::MsgBox(
        QStringLiteral("Ud. ha seleccionado la actividad ") + e[0] +
        QStringLiteral(" la misma debe ir acompañada por la actividad ") + e[5] +
        QStringLiteral(", pero sólo queda lugar para una de las dos actividades; se canceló el ingreso de ambas..."));
    // The first activity, already written one row up, is emptied again, so neither one of the pair
    // is added.
    MiModulo::FilaActividad -= 1;
    for (int c = Codigo; c <= FhCese; ++c) array.SetValue(MiModulo::FilaActividad, c, QString());
    return Agregado::ParSinLugar;
}

bool BorrarActividad(XArrayDB& array, int fila)
{
    if (!array.Dentro(fila, Codigo) || !ConActividad(array, fila)) {
        Dlg::MsgBox(QStringLiteral(
            "Seleccione la actividad que desea borrar haciendo click con el mouse en renglón que corresponda..."));
        return false;
    }
    const QString pregunta = QStringLiteral("Está seguro que desea borrar la actividad ") + Celda(array, fila, Codigo) +
        QStringLiteral("\r\n") + Celda(array, fila, Denominacion) + QStringLiteral(" ...");
    if (Dlg::MsgBox(pregunta, Dlg::vbYesNo) != Dlg::vbYes) return false;
    // Example: removing row 2 of rows 0..9 moves rows 3..9 up to 2..8, and the empty row appended
    // becomes row 9, so ten rows remain with no gap.
    array.Delete(1, fila);
    array.Insert(1, array.UpperBound(1) + 1);
    return true;
}

} // namespace Actividades
