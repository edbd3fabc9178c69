#pragma once
// The import of an agent's register from a TAB-separated text file, without
// any window: the columns of the target table, the one reader and checker of
// a line that both the preview and the import use, the file statistics and
// the import engine itself (run by the import window and by the benchmark).
//
// The table is either register ("Form_AgentRetencion"/"AgRet_ID" or
// "Form_AgentPercepcion"/"AgPer_ID"): nothing here names one of them but the
// key, required and amount columns, which are recognised by name.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class AccesoDatos;

namespace Importacion {

enum class Tipo { Texto, Fecha, Numero, Otro };
enum class Importe { Ninguno, Base, Alicuota, Monto };

// One column of the table from the third on, as the file fills it.
struct Columna {
    QString nombre;
    Tipo tipo = Tipo::Otro;
    int tamano = 0; // declared size of a text column
    bool marca = false; // one of the four return marks: read from the line and ignored
    bool cuit = false;
    bool ingBrutos = false;
    bool clave = false; // a failed test up to here rejects the record
    bool requerido = false; // the preview writes "Requerido" for its "Error"
    Importe importe = Importe::Ninguno;
};

struct Estructura {
    QString tabla, clave;
    std::vector<Columna> columnas; // table columns 2.. in order, mark columns included
    int DatosCount() const; // columns that get a value (not marks)
};

// Whether the table and key name one of the two registers.
bool RegistroImportable(const QString& tabla, const QString& clave);
// Reads the columns with "Select * From <tabla> Where <clave> = 0" (no row
// comes back). False when the table is not one of the two registers or the
// query does not open.
bool LeerEstructura(AccesoDatos& datos, const QString& tabla, const QString& clave, Estructura& e);

// Builds a column's description from what the database reports.
Columna DescribirColumna(const QString& nombre, int tipoAdo, int tamano);

// The name after its first "_" ("Fecha_Retencion" of "AgRet_Fecha_Retencion").
QString Sufijo(const QString& nombre);
// Double quotes removed, apostrophes turned into "´".
QString LimpiarLinea(const QString& linea);
// Empty or only blanks: no record.
bool LineaEnBlanco(const QString& linea);

// The CUIT and gross-income tests of the file: the texts the window accepts
// (complete, digits in the digit places, not all zeros, check digits right);
// an empty CUIT passes, an empty gross-income number does not.
bool CuitValido(const QString& campo);
bool IngBrutosValido(const QString& campo);

// Number texts as the register windows show them: grouped, two decimals
// (four for a rate), half away from zero.
inline const QString kFormatoImporte = QStringLiteral("#,##0.00");
inline const QString kFormatoAlicuota = QStringLiteral("#,##0.0000");
QString FormatoImporte(double v);
// A sum kept in hundredths shown as FormatoImporte shows amounts, to the cent
// also past the fifteen digits a double shows (a total of many amounts).
QString FormatoCentesimos(qint64 centesimos);
QString FormatoAlicuota(double v);

// One line checked against the table: what the import binds, what the
// preview shows, and the verdict.
struct Revision {
    QVariantList valores; // CP01_ID excluded; one per data column, invalid = NULL
    QStringList celdas; // one per column from 2 on (marks ""), as the preview shows it
    QString mensaje; // "CUIT no Válido - N°IB no Válido - ..." of the tests that failed
    bool rechazado = false; // a test failed before or at a key column
    bool difiere = false; // the amount is not base x rate / 100 (two decimals)
};
// Without cells (the import) the preview's texts are not made.
Revision RevisarLinea(const Estructura& e, const QString& linea, bool conCeldas = true);

// "INSERT INTO <tabla> (CP01_ID, <data columns>) VALUES (?, ?, ...)".
QString SentenciaInsercion(const Estructura& e);

// The text of the box of a rejected record ("Registro=<n> no válido...").
QString MensajeRechazo(qint64 linea, const Revision& r);

// ---- Reading the file --------------------------------------------------------

// Reads a file line by line as the import sees it: each line as UTF-8 when it
// is valid UTF-8 (a leading byte-order mark dropped), else as Windows-1252, as
// the monthly import reads; CR LF (or LF) ends a line, the last needs none. A line longer than kLineaMaxima bytes is
// never read whole: it stops the reading as a failure.
class LectorLineas {
public:
    static constexpr qint64 kLineaMaxima = 64 * 1024;
    explicit LectorLineas(QIODevice& dispositivo);
    // False at the end or on a failure (Fallo() tells which).
    bool Siguiente(QString& linea);
    bool Fallo() const { return !error_.isEmpty(); }
    QString Error() const { return error_; }
    qint64 Lineas() const { return lineas_; } // lines read so far, blank ones too

private:
    QIODevice& dev_;
    QByteArray buf_;
    bool primera_ = true;
    qint64 lineas_ = 0;
    QString error_;
};

struct Estadisticas {
    bool ok = false;
    QString error; // why the file could not be read
    qint64 registros = 0, caracteres = 0, promedio = 0, tamano = 0;
};
// Non-blank lines (after the quotes are removed), their average length
// (half to even) and the file length.
Estadisticas CalcularEstadisticas(const QString& archivo);
// The box text; "" when the file has no record.
QString MensajeEstadisticas(const Estadisticas& e);

// "07 seg.", "125 seg.".
QString TextoTiempo(qint64 segundos);

// ---- The import ---------------------------------------------------------------

struct Resultado {
    bool iniciada = false; // the transaction began
    qint64 lineas = 0, insertados = 0, rechazados = 0;
    bool cancelado = false; // CancelImport stopped the reading
    bool falloLectura = false;
    bool confirmado = false; // the user said Yes
    bool guardado = false; // and the commit went through
    QString errorBase; // the database failed (disk, lock, commit): its reason; nothing was stored
    bool padreBorrado = false; // the registration row was deleted by another program: nothing was stored
};

class Importador {
public:
    Importador(AccesoDatos& datos, const Estructura& e, qlonglong cp01Id);

    // How the engine talks to the window. Defaults: Dlg::MsgBox, nothing else.
    std::function<int(const QString& texto, int estilo, const QString& titulo)> Preguntar;
    std::function<void(qint64 valor, qint64 maximo)> Progreso;
    std::function<void(const QString& texto)> TiempoRestante;
    // Lets the window's events run; called at most every 50 ms.
    std::function<void()> Ceder;
    // Whether the user ticked "Cancelar Importación de datos".
    std::function<bool()> Cancelado;
    // Ticks it (a Cancel in a rejected record's box).
    std::function<void()> MarcarCancelado;

    Resultado Importar(const QString& archivo);
    // The same from an open device of the given length (tests).
    Resultado Importar(QIODevice& dispositivo, qint64 tamano);

private:
    int preguntar(const QString& texto, int estilo, const QString& titulo = QString());
    Resultado sinRegistro();
    bool cancelado();
    AccesoDatos& datos_;
    Estructura e_;
    qlonglong cp01Id_;
    bool cancelLocal_ = false;
};

} // namespace Importacion
