#pragma once
// Shared pieces of the payment-plan tests: a taxpayer with a registration row
// in a fresh database, a stand-in for the main window's labels, plans, and
// reading a slip back from its PDF.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

class AccesoDatos;
class QWidget;
class VSPrinter;

// Inserts a taxpayer and returns its key.
qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre = QStringLiteral("GOMEZ ANA"));
// Inserts a registration row; returns its key.
qlonglong Registro(AccesoDatos& datos, qlonglong cmdId, const QDate& presentacion, const QString& cuit,
                   const QString& ingresosBrutos, const QString& nombre = QStringLiteral("GOMEZ ANA"));
// Inserts a plan under a registration row; returns its key.
qlonglong Plan(AccesoDatos& datos, qlonglong cp01Id, int cuotas, const QDate& vtoCuota2, double importeCuota,
               double tasa, const QString& numero = QStringLiteral("PFP-1"));

// The main window's labels Cmd_ID and Lab_Contribuyente_Selecc, as a plain widget.
std::unique_ptr<QWidget> Principal(qlonglong cmdId, const QString& nombre = QStringLiteral("  GOMEZ ANA"));

// Where the test run leaves its printouts: <build>/pruebas/ (ORMELA_BINARY_DIR), else a temporary folder.
QString CarpetaPruebas();

// Decodes the ITF bar code in a rectangle (millimetres from the page's corner)
// of one page of a PDF rendered at 300 dpi; "" when none is read.
std::string LeerITF(const QString& pdf, int pagina, double izqMm, double arribaMm, double anchoMm, double altoMm);

// Failure messages show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
