#pragma once
// The import of register rows from a text file, without the dialog: one
// record a line (read as UTF-8 when valid, else as Windows-1252; a line over
// 4,096 characters is refused), double quotes dropped and "'" turned into
// "´", five fields split by TAB (date, concept, amount, agent, CUIT); the
// preview, the statistics and the run. A run is one transaction: it commits
// at the end of the file, and a cancel, a "No", an error or the dialog
// closing roll it all back.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AccesoDatos;

namespace ImportacionRegistros {

constexpr int kLargoMaximo = 4096;
constexpr int kFilasMuestra = 200;
// Refused lines kept for the panel; the rest are only counted.
constexpr int kAvisosMaximos = 1000;

QString Limpiar(const QString& registro);
struct Campos {
    QString fecha, concepto, monto, nombre, cuit;
};
Campos Dividir(const QString& registroLimpio);

// The CUIT check on plain text: weights 5 4 3 2 7 6 5 4 3 2 on positions 1,
// 2, 4 to 11 and 1 on position 13 (other characters count 0), sum multiple of 11.
bool CUITCorrecto(const QString& campo);
// The CUIT stored for a field: cut to 13 characters; when it passes and has
// digits, "##-########/#" from its digit places; otherwise "".
QString CUITGuardado(const QString& campo);
// The amount of a field, read as the register's amount box takes it (plain
// regional forms, two decimals, twelve whole digits, a leading "-"); 0 for a
// field that is not such an amount.
double Monto(const QString& campo);

// One line of the file as text (UTF-8 when valid, else Windows-1252).
QString Decodificar(const QByteArray& linea);

// Why a record is not stored ("" when it is): a control character, a date
// that is not a day of 1900 to 2099 up to `hasta` (when valid), an amount that
// is 0 or not a plain amount. Gives the day and the amount of a good record.
QString MotivoRechazo(const Campos& c, const QDate& hasta, QDate* dia = nullptr, double* monto = nullptr);

// The preview row of a record: the date when it is one, the concept, the
// amount formatted when numeric, the agent, the CUIT or "Error".
QStringList FilaMuestra(const Campos& c);

// Reads the file's records (non-empty lines) for the preview: at most `maximo`.
struct Muestra {
    bool abierto = false;
    std::vector<QStringList> filas;
};
Muestra LeerMuestra(const QString& archivo, int maximo = kFilasMuestra);
// "Total de registros = ..." etc.; "" when the file holds no record.
QString Estadisticas(const QString& archivo);

// A run.
struct Rechazo {
    qint64 linea = 0;
    QString motivo;
};
struct Resultado {
    bool abierto = false; // the file could be read
    bool confirmado = false; // committed
    bool cancelado = false; // cancel, No, an error or the dialog closing
    qint64 insertados = 0;
    qint64 rechazados = 0;
    std::vector<Rechazo> avisos; // the first kAvisosMaximos rejected lines and lines stored without their CUIT
    qint64 avisosOmitidos = 0; // further ones, counted only
    QString errorBase; // the database failed (disk, lock, commit): its reason; nothing was stored
    QString padreBorrado; // the return the rows hang on is gone (another program deleted it): why nothing was stored
    QString errorArchivo; // the file could not be opened: why
};
struct Avance {
    // Bytes read and the file's length; a return of false cancels the run.
    std::function<bool(qint64 leidos, qint64 total)> progreso;
    // A row the database refused for its values: true goes on ("Desea
    // continuar..."). A failure of the database itself ends the run instead.
    std::function<bool(qint64 linea, const QString& error)> continuar;
};
Resultado Importar(AccesoDatos& datos, const QString& tabla, qlonglong sidId, const QString& mes, const QString& anio,
                   const QString& archivo, const Avance& avance);
// The closing messages of a run, in their order.
QStringList Mensajes(const Resultado& r);

} // namespace ImportacionRegistros
