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
// The amount as the field shows it: digits before the regional decimal
// separator the whole part, after it the decimals, a "-" keeps the sign,
// anything else (the grouping) is ignored. 0 for a field that is no number.
double Monto(const QString& campo);

// One line of the file as text.
QString Decodificar(const QByteArray& linea);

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
    int linea = 0;
    QString motivo;
};
struct Resultado {
    bool abierto = false; // the file could be read
    bool confirmado = false; // committed
    bool cancelado = false; // cancel, No, an error or the dialog closing
    int insertados = 0;
    int rechazados = 0;
    std::vector<Rechazo> avisos; // rejected lines and lines stored without their CUIT
};
struct Avance {
    // Bytes read and the file's length; a return of false cancels the run.
    std::function<bool(qint64 leidos, qint64 total)> progreso;
    // A row the database refused: true goes on ("Desea continuar...").
    std::function<bool(int linea, const QString& error)> continuar;
};
Resultado Importar(AccesoDatos& datos, const QString& tabla, qlonglong sidId, const QString& mes, const QString& anio,
                   const QString& archivo, const Avance& avance);
// The closing messages of a run, in their order.
QStringList Mensajes(const Resultado& r);

} // namespace ImportacionRegistros
