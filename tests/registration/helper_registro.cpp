/*
 * Builds the registration tests' fixtures. It inserts taxpayers and filings through the data
 * layer, fills a Frm_CP01 window's person fields, businesses and activity rows, writes CUITs
 * through a box's mask, and compares a printed page's captions with the captions the sheets are
 * expected to carry. A static initializer hands the windows the module's shared variables when
 * this file's statics are initialized. NuevoTramite needs a taxpayer key, so NuevoContribuyente
 * runs first. PersonaFisicaCP01 builds on PonerCuit, Comercio and Actividad, and it ends by
 * rebinding the grid.
 */
#include "helper_registro.h"
#include "support/Modal.h"

#include "platform/AccesoDatos.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"
#include "platform/VSPrinter.h"
#include "registration/Frm_CP01.h"
#include "registration/PaginasCP01.h"
#include "shell/HojaFormulario.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

using R = Maquetacion::Rotulo;

// The windows share the module's busy flag, saved pointer and auxiliary value,
// as the program sets them up at start.
static const bool compartidos = [] {
    // Addresses are passed rather than values, so the windows and the tests work on the same
    // module variables.
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
    // The value only makes the lambda run once; nothing reads compartidos.
    return true;
}();

qlonglong NuevoContribuyente(AccesoDatos& datos, const QString& nombre)
{
    // SqlTexto turns the name into an SQL text literal. The insert's result is not checked here.
    datos.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (") + SqlTexto(nombre) +
                       QStringLiteral(")"),
                   QStringLiteral("OK"));
    // The key is read right after the insert, so no other insert may run in between.
    return datos.UltimaClave();
}

qlonglong NuevoTramite(AccesoDatos& datos, qlonglong cmdId, const QString& tramite, const QString& fecha,
                       const QString& personas, const QString& nombre)
{
    // A date such as "11/09/2004" is written as #11/09/2004#; an empty date stores Null.
    const QString f = fecha.isEmpty() ? QStringLiteral("Null") : QStringLiteral("#") + fecha + QStringLiteral("#");
    const QString r = datos.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, "
                                                    "CP01_Personas, CP01_Contribuyente) VALUES (") +
                                         QString::number(cmdId) + QStringLiteral(", ") + SqlTexto(tramite) +
                                         QStringLiteral(", ") + f + QStringLiteral(", ") + SqlTexto(personas) +
                                         QStringLiteral(", ") + SqlTexto(nombre) + QStringLiteral(")"),
                                     QStringLiteral("OK"));
    // Any result other than "OK" gives 0 instead of a key, so a failed insert can be told apart.
    return r == QLatin1String("OK") ? datos.UltimaClave() : 0;
}

void AlAbrirseVentana(const QString& nombre, std::function<void(QWidget*)> accion, int msMax)
{
    // Forwards to AlAbrirseModal and moves the action in.
    AlAbrirseModal(nombre, std::move(accion), msMax);
}

QStringList RotulosDistintosCP01(const PaginaImpresa& pagina, int hoja)
{
    // The sheets' own heading lines, at their places.
    QVector<R> encabezado;
    // The heading elements' places are multiplied by TwipsPorCm, which turns centimetres into the
    // twips the page is compared in.
    for (const HojaFormulario::Elemento& e : HojaFormulario::Encabezado(0.8, 0.8))
        encabezado.append({e.texto, e.x1 * TwipsPorCm, e.y1 * TwipsPorCm, e.tamano, e.negrita});
    // The captions the form names, in the sheets' fonts: Arial 6 for a box's
    // caption, bold 6.5 for a section's title, bold 6 for the table's heads
    // and bold 8 for the footer.
    const QVector<R> cajas = {
        {"Comprobante N°", 0, 0, 6, false},
        {"TRAMITE :", 0, 0, 6, false},
        {"C.U.I.T. :", 0, 0, 6, false},
        {"I.S.I.B.:", 0, 0, 6, false},
        {"Comercio N°:", 0, 0, 6, false},
        {"Fecha de Iniciación :", 0, 0, 6, false},
        {"Nombre de Fantasía :", 0, 0, 6, false},
        {"Tel. :", 0, 0, 6, false},
        {"Domicilio donde desarrolla Actividades", 0, 0, 6, false},
        {"N° :", 0, 0, 6, false},
        {"Monoblock :", 0, 0, 6, false},
        {"Puerta :", 0, 0, 6, false},
        {"Piso :", 0, 0, 6, false},
        {"Dpto.:", 0, 0, 6, false},
        {"Oficina :", 0, 0, 6, false},
        {"Localidad:", 0, 0, 6, false},
        {"Caracteristica:", 0, 0, 6, false},
        {"Cód.Postal.:", 0, 0, 6, false},
        {"Descripción de Actividades", 0, 0, 6, true},
        {"Código", 0, 0, 6, true},
        {"Fecha", 0, 0, 6, true},
        {"Fec. Cese", 0, 0, 6, true},
        {"Firma y Aclaración", 0, 0, 6, false},
        {"En carácter de:", 0, 0, 6, false},
        {"Recepción", 0, 0, 6, false},
        {"Sello Fechador", 0, 0, 6, false},
        {"ZIRODOZO S/LOS INGRESOS BRUTOS", 0, 0, 9, true},
        {"FORMULARIO CP01", 0, 0, 12, true},
        {"CP01", 0, 0, 8, true},
        {"DECLARACION JURADA", 0, 0, 6.5, true},
        {"CERTIFICAR FIRMA Y SELLAR AL DORSO", 0, 0, 7, true},
    };
    // Page 1 adds sections 1 to 6 and its footer; "Página 1 de" is matched without the page total.
    const QVector<R> hoja1 = {
        {"1 - PERSONAS FISICAS", 0, 0, 6.5, true},
        {"APELLIDO Y NOMBRE :", 0, 0, 6, false},
        {"DOCUMENTO", 0, 0, 6, false},
        {"NACIONALIDAD:", 0, 0, 6, false},
        {"SEXO:", 0, 0, 6, false},
        {"FECHA NACIMIENTO:", 0, 0, 6, false},
        {"EST.CIVIL :", 0, 0, 6, false},
        {"2 - PERSONAS JURIDICAS", 0, 0, 6.5, true},
        {"RAZON  SOCIAL:", 0, 0, 6, false},
        {"DURACION DE AÑOS:", 0, 0, 6, false},
        {"NATURALEZA JURIDICA:", 0, 0, 6, false},
        {"3 - INFORMACION COMPLEMENTARIA", 0, 0, 6.5, true},
        {"N° DE INSCRIP.  EN REG. PUBLICO DE COMERCIO:", 0, 0, 6, false},
        {"FOLIO:", 0, 0, 6, false},
        {"TOMO:", 0, 0, 6, false},
        {"RESPONSABILIDAD:", 0, 0, 6, false},
        {"AÑO:", 0, 0, 6, false},
        {"FECHA:", 0, 0, 6, false},
        {"FECHA CIERRE DEL EJERCICIO:", 0, 0, 6, false},
        {"4 - NOMINA DE RESPONSABLES", 0, 0, 6.5, true},
        {"Apellido y Nombres", 0, 0, 6, true},
        {"Domicilio Particular", 0, 0, 6, true},
        {"Tipo y N° Doc.", 0, 0, 6, true},
        {"Cargo que", 0, 0, 6, true},
        {"Desempeña", 0, 0, 6, true},
        {"Carácter", 0, 0, 6, true},
        {"de  la Firma", 0, 0, 6, true},
        {"5 - DOMICILIO FISCAL", 0, 0, 6.5, true},
        {"CALLE:", 0, 0, 6, false},
        {"N°:", 0, 0, 6, false},
        {"MONOBLOCK:", 0, 0, 6, false},
        {"PUERTA:", 0, 0, 6, false},
        {"PISO:", 0, 0, 6, false},
        {"DEPTO.:", 0, 0, 6, false},
        {"OFICINA:", 0, 0, 6, false},
        {"TE.:", 0, 0, 6, false},
        {"LOCALIDAD:", 0, 0, 6, false},
        {"COD. POSTAL:", 0, 0, 6, false},
        {"PROVINCIA:", 0, 0, 6, false},
        {"E-MAIL :", 0, 0, 6, false},
        {"6 - INFORMACION RELATIVA A LAS ACTIVIDADES", 0, 0, 6.5, true},
        {"Página 1 de", 0, 0, 8, true},
    };
    // Page 2 repeats section 6's title at size 7, not 6.5, and its footer carries the full "2 de
    // 2".
    const QVector<R> hoja2 = {{"6 - INFORMACION RELATIVA A LAS ACTIVIDADES", 0, 0, 7, true},
                              {"Página 2 de 2", 0, 0, 8, true}};
    // Headings are compared at their places. The captions, whose places are all left at zero, are
    // passed with -1; the header describes them as checked for font and size only. The result is
    // one line per difference from both checks.
    return Maquetacion::RotulosDistintos(pagina, encabezado) +
        Maquetacion::RotulosDistintos(pagina, cajas + (hoja == 1 ? hoja1 : hoja2), -1);
}

QString CuitValido(const QString& base)
{
    // Tries check digits 0 to 9 and returns the first one CUITCorrecto accepts. For example,
    // "27-12345678/" gives "27-12345678/" followed by that digit. If no digit passes, the result
    // is an empty string.
    for (int d = 0; d <= 9; ++d) {
        const QString c = base + QString::number(d);
        if (MiModulo::CUITCorrecto(c)) return c;
    }
    return {};
}

void PonerCuit(MaskEdBox* m, const QString& texto)
{
    // The mask is set only while the text is written and is then removed, so the box ends up with
    // no mask.
    m->SetMask(MiModulo::kMascaraCUIT);
    m->SetText(texto);
    m->SetMask(QString());
}

void Comercio(Frm_CP01& f, int n, const QStringList& v)
{
    // v's seven values go in order to business n's controls 3, 1, 2, 5, 6, 12 and 14. So v[0], the
    // trade name, goes to control 3. v must hold at least seven entries.
    const int campos[7] = {3, 1, 2, 5, 6, 12, 14};
    for (int i = 0; i < 7; ++i)
        Ctl<QLineEdit>(&f, PaginasCP01::NombreControl(PaginasCP01::ControlComercio(n, campos[i])))->setText(v[i]);
}

void Actividad(XArrayDB& a, int fila, const QString& codigo, const QString& desde, const QString& descripcion)
{
    // Eight columns per row: the code, the description, the fixed values "1,5", "2" and "25,5"
    // written with a decimal comma, the start date, an empty column and "0".
    const QStringList v = {codigo, descripcion, "1,5", "2", "25,5", desde, "", "0"};
    for (int c = 0; c < 8; ++c) a.SetValue(fila, c, v[c]);
}

void PersonaFisicaCP01(Frm_CP01& f, const QString& nombre, const QString& cuit)
{
    f.Contribuyente(1)->setText(nombre);
    f.Combo1(100)->setCurrentIndex(0);
    f.Entero(71)->setText(QStringLiteral("12345678"));
    f.Combo1(1)->setEditText(QStringLiteral("ARGENTINA"));
    f.Combo1(200)->setCurrentText(QStringLiteral("F"));
    f.Fecha(0)->setText(QStringLiteral("09/11/1964"));
    // The CUIT goes through PonerCuit so it is typed under the CUIT mask, as a user would enter
    // it.
    PonerCuit(f.CUIT(0), cuit);
    f.Combo1(5)->setCurrentIndex(0);
    f.DiaMes(0)->setText(QStringLiteral("31/12"));
    f.Text1(35)->setText(QStringLiteral("SAN MARTIN"));
    f.Entero(36)->setText(QStringLiteral("1234"));
    f.Txt_Only(42)->setText(QStringLiteral("CAPITAL"));
    f.Entero(67)->setText(QStringLiteral("4000"));
    f.Combo1(306)->setCurrentIndex(0);
    Comercio(f, 1, {"LA ESQUINA", "1", "09/11/2004", "BELGRANO", "500", "CAPITAL", "4000"});
    // Fills row 0 of the first business's activity array with code 353019, starting on the same
    // day as the business.
    Actividad(f.ArrayComercio1, 0, QStringLiteral("353019"), QStringLiteral("09/11/2004"));
    // Rebinds after the array is filled, so the grid shows the new row.
    f.TDBGrid1->ReBind();
}
