#pragma once
// The data-access component: the one connection to the password-protected
// database file, through which every window reads and writes. Statements are
// written in the Jet dialect the windows use and translated here for SQLite
// (SQLCipher); see docs/ARCHITECTURE.md for the rules every statement follows.
#include "platform/MotivoBase.h"
#include "platform/Testigo.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class QComboBox;
class QProgressBar;
struct sqlite3;
struct sqlite3_stmt;

class AccesoDatos;

// A recordset held in memory: the rows of one query, with a current position.
// Fields are found by name without regard to case. An editable recordset
// (from AbrirConsultaEditable) can add and update rows; each value goes to the
// column and row of the table it was read from, also through a column alias or
// a join (a new row belongs to one table). A value that cannot be written (a
// computed column, a name the query lacks) makes Update refuse the whole row
// with a message box; nothing is dropped in silence. It writes through the
// component that opened it, which must outlive it.
class Recordset;

// A recordset's rows as they stand when taken, sharing its storage until either
// side changes: what a bound grid shows until it is bound again, without
// copying a hundred thousand rows first. Fields read as Recordset::Campo.
class FilasRecordset {
public:
    FilasRecordset() = default;
    FilasRecordset(const FilasRecordset&) = default;
    FilasRecordset(FilasRecordset&&) noexcept = default;
    FilasRecordset& operator=(FilasRecordset otras) noexcept;
    // The last holder of a million rows lets go of them a piece at a time.
    ~FilasRecordset();

    int Filas() const { return filas_; }
    QVariant Campo(int fila, int columna) const;

private:
    friend class Recordset;
    QList<QVariant> v_;
    std::vector<int> tipos_;
    int ancho_ = 0, base_ = 0, filas_ = 0;
};

class Recordset {
public:
    enum { adStateClosed = 0, adStateOpen = 1 };
    // Field kinds, numbered as ADO numbers them.
    enum Tipo {
        adEmpty = 0,
        adSmallInt = 2,
        adInteger = 3,
        adDouble = 5,
        adCurrency = 6,
        adDate = 7,
        adBoolean = 11,
        adVarWChar = 202,
        adLongVarWChar = 203,
        adLongVarBinary = 205
    };
    // The range of an adInteger field (Jet's Long): every whole-number column,
    // the tables' own keys among them, is read and written within it.
    static constexpr qlonglong MinEntero = -2147483648LL;
    static constexpr qlonglong MaxEntero = 2147483647LL;

    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int State() const; // adStateOpen or adStateClosed
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;
    int AbsolutePosition() const; // 0-based current row, -1 when none
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(int fila); // to a 0-based row

    int CantidadCampos() const;
    QString NombreCampo(int i) const; // column names, even when no row came back
    int IndiceCampo(const QString& nombre) const; // -1 when not there
    Tipo TipoCampo(int i) const; // from the column's declared type
    int TamanoCampo(int i) const; // declared TEXT(n) size, 0 when none
    // Value of the current row; NULL is an invalid (null) QVariant.
    // A date column reads back as a QDate (QDateTime when it has a time of day).
    QVariant Campo(const QString& nombre) const;
    QVariant Campo(int i) const;
    // Every row as it stands, shared (see FilasRecordset); empty when closed.
    FilasRecordset Instantanea() const;
    QVariant operator[](const QString& nombre) const { return Campo(nombre); }
    // Text of a field as a form shows it ("" for NULL).
    QString Texto(const QString& nombre) const;
    QString Texto(int i) const;

    // Drops row `fila` (0-based) from the rows held, not from its table: a
    // list that keeps what a delete it made knows when it cannot be read again.
    void QuitarFila(int fila);
    // Drops every row held, not from their table, keeping the columns: a list
    // whose rows a delete it made took all at once, in one step however many.
    void QuitarFilas();

    // Editable recordsets only.
    void AddNew();
    void Poner(const QString& nombre, const QVariant& valor);
    void Poner(int i, const QVariant& valor);
    bool Update(); // false (and HuboError) when it failed
    void Close();

    // Expires as the recordset goes: a grid bound to it reads it no more.
    std::weak_ptr<const void> Seguir() const { return testigo_.Seguir(); }

private:
    friend class AccesoDatos;
    struct Datos;
    std::unique_ptr<Datos> d;
    Testigo testigo_;
};

class AccesoDatos {
public:
    AccesoDatos();
    ~AccesoDatos();
    AccesoDatos(const AccesoDatos&) = delete;
    AccesoDatos& operator=(const AccesoDatos&) = delete;

    // Set once, in this order, before Abrir.
    QString Titulo;
    bool Activo = false;
    QString Conexion; // "PROVIDER=...;Jet OLEDB:Database Password=...;Data Source=...;"

    // The connection text the program uses for a database file: the password
    // comes from the ORMELA_DB_PASSWORD setting, whose default is the built-in one.
    static QString ConexionPara(const QString& archivo);
    // Keys a connection opened on a database file as Abrir keys its own, with
    // the password of the connection text `conexion` (none: left unkeyed).
    static void Llavear(sqlite3* db, const QString& conexion);

    void Abrir(const QString& usuario, int segundos);
    QString Estado() const; // "Abierta", "Cerrada" or "Error"
    // Undoes a transaction still open (a write the program's end cut short),
    // then closes the file. Statements still held by a SentenciaPreparada or
    // a LectorConsulta are let go here; those objects then only fail.
    void Cerrar();
    bool EstaAbierta() const;

    // Runs one action statement; returns `exito` when it ran, another text when it failed.
    QString Ejecutar(const QString& sql, const QString& exito);
    // The same with "?" placeholders bound, in order, to `valores`: the way every
    // value typed by a user or read from a file enters a statement when it is not
    // quoted through SqlTexto. A QDate or QDateTime is bound as the day number, a
    // bool as Jet's -1/0, an invalid QVariant as NULL.
    QString Ejecutar(const QString& sql, const QString& exito, const QVariantList& valores);
    bool HuboError() const;
    // The last failure was the database's own (full disk, I/O error, a lock
    // held too long, a damaged file, the transaction rolled back by the
    // database), not a value the statement refused: a run of many rows stops.
    bool FalloDeBase() const;
    static bool EsFalloDeBase(int codigoSqlite);
    // Description of the last failure (never holds the password).
    QString UltimoError() const;
    // SQLite's primary result code of the last failure (SQLITE_OK when the
    // last statement ran): what kind of failure it was, for a caller that
    // answers each kind its own way (a held file, a damaged one).
    int UltimoCodigo() const;
    // Key assigned by the last insert.
    qlonglong UltimaClave() const;

    // 1 when the recordset is open.
    int AbrirConsulta(const QString& sql, Recordset& rs);
    int AbrirConsulta(const QString& sql, Recordset& rs, const QVariantList& valores);
    int AbrirConsultaEditable(const QString& sql, Recordset& rs);

    // Bound controls: widgets carry their column in the "DataField" property,
    // and may carry in "DataFormat" (FijarFormatoDato) the picture a loaded
    // number is shown in.
    QString ListaCampos(QWidget* ventana, const QString& prefijo);
    // False (after a message box naming the failure, and HuboError) when the
    // statement failed; the boxes are then left as they were.
    bool CargarControles(QWidget* ventana, const QString& sql, const QString& prefijo);
    // One record shown from several rows (statement, prefix): every row is
    // read first, and the boxes change only once all were; a failure leaves
    // them all as they were. With `hay`, a statement that yields no row (the
    // record another program deleted since it was listed) changes no box
    // either and sets *hay false, so that one read both finds the record and
    // shows it.
    bool CargarControles(QWidget* ventana, const std::vector<std::pair<QString, QString>>& cargas, bool* hay = nullptr);
    void LimpiarControles(QWidget* ventana, const QString& prefijo);
    // Writes the bound controls into the row that `sql` names by its key
    // ("... WHERE <columnaClave> = <n>") and returns the row's key; 0 when
    // nothing was written (HuboError, UltimoError says why). A key of 0 asks
    // for a new record: the row is inserted. Any other key is an edit of a
    // stored row: when that row is gone (another program deleted it) the save
    // is refused, never inserted again under a new key; a statement that names
    // no key inserts nothing either. A parent key above 0 must name a stored
    // row of the table whose key that column is (Form_Cp01 for CP01_ID, CMD
    // for CMD_ID, ...): a child is never written under a parent that is gone.
    // Both refusals are RegistroBorrado().
    qlonglong GuardarControles(QWidget* ventana, const QString& sql, const QString& columnaClave,
                               const QString& columnaPadre, qlonglong valorPadre, const QString& prefijo);
    // The last failure was a bound save refused because the row it named, or
    // the parent row it hangs on, is no longer in the file: the record shown
    // was deleted by another program. Nothing was written.
    bool RegistroBorrado() const;
    // The same refusal for a write outside the bound save (an import, a
    // statement of its own), in the bound save's words: the row it writes
    // (Fila) or the row it hangs on (Padre) was deleted by another program.
    // Afterwards RegistroBorrado() holds and UltimoError() is the text.
    enum class Borrado { Fila, Padre };
    void RechazarBorrado(Borrado que);
    static QString TextoBorrado(Borrado que);
    // Rows the last action statement changed (its triggers' not counted).
    qlonglong FilasCambiadas() const;

    // Lists.
    // A fill whose statement fails leaves the list or combo as it was (its
    // items, its text and its choice) and says so: -1, or false; the cause is
    // then UltimoError (HuboError), for the caller to show.
    // Replaces the items (text: the other columns joined by a blank; key: Qt::UserRole data).
    // Returns the number of items.
    int LlenarLista(QWidget* listaOCombo, const QString& sql, const QString& columnaClave);
    // Adds the values of the first column; returns the length of the longest one.
    int LlenarCombo(QComboBox* combo, const QString& sql);
    // Replaces the items ("ColA;sep;ColB" each, the key as item data), the first chosen.
    bool LlenarComboClave(const QString& sql, QComboBox* combo, const QString& formato, const QString& columnaClave,
                          QProgressBar* barra);

    // The raw handle, for the schema tool and the benchmark only.
    sqlite3* Manejador() const;
    // Reads the tables and columns again (done by itself after CREATE, ALTER and DROP
    // run through Ejecutar); call it after changing the structure through Manejador().
    void RefrescarEsquema();

    struct Datos;

private:
    friend class Recordset;
    friend class SentenciaPreparada;
    friend class LectorConsulta;
    friend class Transaccion;
    // The bound controls' save (ControlesLigados.cpp): writes the values read
    // from the controls, by column name, into the current or new row of a
    // one-table editable recordset; a name the table lacks is left out.
    // `claveNombrada` is the key the statement names its row by (0: a new
    // record), -1 when it names none.
    qlonglong guardarFila(Recordset& rs, const std::vector<std::pair<QString, QVariant>>& valoresLeidos,
                          const QString& columnaClave, const QString& columnaPadre, qlonglong valorPadre,
                          qlonglong claveNombrada);
    void fallar(const QString& error);
    void entrarTransaccion();
    void salirTransaccion();
    QString motivoTransaccionTerminada() const;
    std::unique_ptr<Datos> d;
};

// One statement prepared once and run many times with other values (an import
// of thousands of lines inside one Transaccion). It writes through the component
// that prepared it, which must outlive it; once that component is closed it
// fails as a database that is not open.
class SentenciaPreparada {
public:
    SentenciaPreparada(AccesoDatos& datos, const QString& sqlJet);
    ~SentenciaPreparada();
    SentenciaPreparada(const SentenciaPreparada&) = delete;
    SentenciaPreparada& operator=(const SentenciaPreparada&) = delete;

    bool Preparada() const;
    // Binds the values (as AccesoDatos::Ejecutar does) and runs the statement.
    bool Ejecutar(const QVariantList& valores);
    QString Error() const { return error_; }
    // The last run failed for the database's own reason (AccesoDatos::FalloDeBase).
    bool FalloDeBase() const;

private:
    AccesoDatos& datos_;
    sqlite3_stmt* st_ = nullptr;
    QString error_;
    int codigo_ = 0;
};

// A read-only query stepped one row at a time, for long passes (a declaration
// file of a hundred thousand rows) where a Recordset would first copy every
// row. Fields are read by position, as Recordset::Campo reads them (dates as
// dates, yes/no as bool). It reads through the component that opened it,
// which must outlive it; once that component is closed it fails as a database
// that is not open.
class LectorConsulta {
public:
    LectorConsulta(AccesoDatos& datos, const QString& sqlJet, const QVariantList& valores = {});
    ~LectorConsulta();
    LectorConsulta(const LectorConsulta&) = delete;
    LectorConsulta& operator=(const LectorConsulta&) = delete;

    bool Abierta() const { return st_ != nullptr; }
    // Moves to the next row; false at the end, and on a failure (Error() then
    // says why, so "no more rows" and "could not read" stay apart).
    bool Siguiente();
    QVariant Campo(int columna) const;
    QString Error() const { return error_; }

private:
    AccesoDatos* datos_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::vector<int> tipos_;
    QString error_;
    sqlite3* db_ = nullptr;
};

// "DataFormat": the VB::Format picture ("Standard" for an amount) in which a
// bound control shows the number its column holds when it is loaded, so that a
// loaded box reads as a typed or computed one. Without it a number is shown as
// the bound load writes any number.
void FijarFormatoDato(QWidget* control, const QString& formato);

// The one quoting helper: a text as an SQL string literal ('O''Brien').
// Every value that comes from a user, a file or another row enters a statement through it.
QString SqlTexto(const QString& texto);
