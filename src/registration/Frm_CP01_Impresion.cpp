// The registration window's two print commands, its preview and its pages:
// the checks before the save, the save, the form number, the printer set-up,
// and the pages drawn by ImpresionCP01 from the tables of PaginasCP01.
#include "registration/Frm_CP01.h"

#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "registration/ArrayActividades.h"
#include "registration/ImpresionCP01.h"
#include "registration/ReglasCP01.h"
#include "shell/Formularios.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using PaginasCP01::Control;
using PaginasCP01::Familia;

namespace {
const QString CrLf = QStringLiteral("\r\n");

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void Vaciar(MaskEdBox* m)
{
    m->SetMask(QString());
    m->SetText(QString());
}

// The responsables' containers and their names, 1 to 5.
const char* const kContenedorResponsable[5] = {"Picture1(5)", "Picture1(4)", "Picture1(6)", "Picture1(7)",
                                               "Picture1(8)"};

// The fields a filing must have; every other field of the checked containers
// may stay empty (mouse pointer 3, which Utilidades::CamposCompletos leaves out).
QSet<QString> CamposRequeridos()
{
    QSet<QString> r = {// Natural person, legal person.
                       "Contribuyente_1", "Combo1_100", "Entero_71", "Contribuyente_0", "Combo1_4",
                       // Complementary information: the CUIT and the VAT condition (the gross-income
                       // number's mark is set by each print).
                       "CUIT_0", "Combo1_5",
                       // Fiscal domicile.
                       "Text1_35", "Entero_36", "Txt_Only_42", "Entero_67", "Combo1_306"};
    // Each responsable: name, street and number, document, locality, province, position, CUIT.
    for (int k = 1; k <= 5; ++k)
        for (int campo : {1, 2, 7, 3, 4, 13, 14, 5, 15})
            r << PaginasCP01::NombreControl(PaginasCP01::ControlResponsable(k, campo));
    // Each business and the store opening: number, trade name, street and number, locality, postcode (the
    // start date is asked for by the activity-date checks).
    for (int n = 1; n <= 4; ++n)
        for (int campo : {1, 3, 5, 6, 12, 14}) r << PaginasCP01::NombreControl(PaginasCP01::ControlComercio(n, campo));
    return r;
}
// Keeps the preview over the window's pages when the window is resized.
class SobreLasPaginas : public QObject {
public:
    SobreLasPaginas(QWidget* paginas, QWidget* vista) : QObject(vista), paginas_(paginas), vista_(vista)
    {
        paginas->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == paginas_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
            vista_->setGeometry(paginas_->geometry());
        return false;
    }

private:
    QWidget* paginas_;
    QWidget* vista_;
};
} // namespace

// ---- Set-up ------------------------------------------------------------------------

void Frm_CP01::prepararImpresion()
{
    VSPrinter1 = new VSPrinter(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->setAutoFillBackground(true); // it lies over the pages and their tabs
    VSPrinter1->hide();
    new SobreLasPaginas(vsIndexTab1, VSPrinter1);
    Cmd_ImpAperCom->setText(QStringLiteral("&Imprimir"));
    Cmd_ImpAperCom->setToolTip(QStringLiteral("Guardar e imprimir datos del comercio seleccionado"));
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_CP01::Cmd_Imprimir_Click);
    connect(Cmd_ImpAperCom, &QPushButton::clicked, this, &Frm_CP01::Cmd_ImpAperCom_Click);
    connect(Cmd_PreviewPrint, &QPushButton::clicked, this, &Frm_CP01::Cmd_PreviewPrint_Click);
    connect(Cmd_PreviewCancel, &QPushButton::clicked, this, &Frm_CP01::Cmd_PreviewCancel_Click);

    // The containers the print checks name: the responsables' pages, the
    // complementary information, the fiscal domicile and the businesses' addresses.
    const int responsables[5] = {5, 4, 6, 7, 8};
    for (int k = 0; k < 5; ++k)
        vsIndexTab2->widget(k)->setObjectName(NombreControl(QStringLiteral("Picture1"), responsables[k]));
    vsIndexTab1->widget(1)->setObjectName(NombreControl(QStringLiteral("Picture1"), 2));
    vsIndexTab1->widget(2)->setObjectName(NombreControl(QStringLiteral("Picture1"), 1));
    for (int n = 0; n < 4; ++n)
        for (QGroupBox* g : Picture3[n]->findChildren<QGroupBox*>())
            if (g->title().startsWith(QLatin1String("Domicilio")))
                g->setObjectName(NombreControl(QStringLiteral("Frame1"), n));

    const QSet<QString> requeridos = CamposRequeridos();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
        const QString nombre = w->objectName();
        if (nombre.isEmpty()) continue;
        const bool requerido = requeridos.contains(nombre);
        w->setProperty("MousePointer", requerido ? 0 : 3);
        // The completeness check names the missing field by its caption.
        if (w->accessibleName().isEmpty())
            for (QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == w) w->setAccessibleName(l->text().remove(QLatin1Char('&')));
    }
}

PaginasCP01::Lector Frm_CP01::LectorPaginas() const
{
    return [this](const Control& c) -> QString {
        switch (c.familia) {
        case Familia::Numero:
            return NumeroFormulario;
        case Familia::Tramite:
            return Lab_TipoTramite->text();
        case Familia::Personas:
            return Lab_Personas->text();
        case Familia::Firma:
            return OptionResul[0]->text();
        case Familia::Combo1:
            if (QComboBox* b = Combo1(c.indice)) return b->currentText();
            return QString();
        case Familia::CUIT:
        case Familia::IngBrut:
            if (MaskEdBox* m = c.familia == Familia::CUIT ? CUIT(c.indice) : IngBrut(c.indice)) return m->Text();
            return QString();
        default:
            break;
        }
        if (auto* e = Ctl<QLineEdit>(this, PaginasCP01::NombreControl(c))) return e->text();
        return QString();
    };
}

Frm_CP01::ValoresImpresion Frm_CP01::TomarValoresImpresion() const
{
    ValoresImpresion v;
    v.leer = PaginasCP01::Fijar(LectorPaginas());
    const XArrayDB* arrays[5] = {nullptr, &ArrayComercio1, &ArrayComercio2, &ArrayComercio3, &ArrayAperturas};
    for (int n = 1; n <= 4; ++n) v.lineas[n] = CP01::LineasEscritas(CP01::TablaDeGrilla(n), *arrays[n]);
    return v;
}

namespace {
// Page 2 goes with page 1 when business 2 or 3 has a trade name.
bool ConHoja2(const Frm_CP01::ValoresImpresion& v)
{
    return PaginasCP01::ConHoja2(v.leer(PaginasCP01::ControlComercio(2, 3)),
                                 v.leer(PaginasCP01::ControlComercio(3, 3)));
}
} // namespace

// ---- The pages ---------------------------------------------------------------------

bool Frm_CP01::Imprimir_Cp01Hoja1(const ValoresImpresion& valores, QString* error)
{
    const QString total = ConHoja2(valores) ? QStringLiteral("2") : QStringLiteral("1");
    const PaginasCP01::Pagina p = PaginasCP01::Hoja1(valores.leer, 1, valores.lineas[1], total);
    return ImpresionCP01::ImprimirPagina(*VSPrinter1, 1, p, NumeroFormulario, 1, error);
}

bool Frm_CP01::Imprimir_Cp01Hoja2(const ValoresImpresion& valores, QString* error)
{
    const PaginasCP01::Pagina p = PaginasCP01::Hoja2(valores.leer, valores.lineas[2], valores.lineas[3]);
    return ImpresionCP01::ImprimirPagina(*VSPrinter1, 2, p, NumeroFormulario, 2, error);
}

bool Frm_CP01::Imprimir_ApertComercio(const ValoresImpresion& valores, QString* error)
{
    const PaginasCP01::Pagina p = PaginasCP01::Hoja1(valores.leer, 4, valores.lineas[4], QStringLiteral("1"));
    return ImpresionCP01::ImprimirPagina(*VSPrinter1, 1, p, NumeroFormulario, 1, error);
}

// ---- Checks ------------------------------------------------------------------------

bool Frm_CP01::revisarPersonas()
{
    Utilidades& u = MiModulo::Util();
    const QString personas = Lab_Personas->text();
    if (Igual(personas, QStringLiteral("FISICAS"))) {
        vsIndexTab1->setCurrentIndex(0);
        return u.CamposCompletos(this, QStringLiteral("Pict_Personas(0)"));
    }
    if (!Igual(personas, QStringLiteral("JURIDICAS"))) return true;
    vsIndexTab1->setCurrentIndex(0);
    // The company's panel holds the responsables' tabs: the one in front is checked with it.
    vsIndexTab2->setCurrentIndex(0);
    if (!u.CamposCompletos(this, QStringLiteral("Pict_Personas(1)"))) return false;
    if (!u.CamposCompletos(this, QString::fromLatin1(kContenedorResponsable[0]))) return false;
    for (int k = 2; k <= 5; ++k) {
        const Control nombre = PaginasCP01::ControlResponsable(k, 1);
        const QString contenedor = QString::fromLatin1(kContenedorResponsable[k - 1]);
        // Only the page in front shows its fields to either check.
        vsIndexTab2->setCurrentIndex(k - 1);
        if (!Txt_Only(nombre.indice)->text().trimmed().isEmpty()) {
            if (!u.CamposCompletos(this, contenedor)) return false;
        } else {
            u.ContenedorConDatos(this, contenedor);
            Vaciar(CUIT(k));
        }
    }
    vsIndexTab2->setCurrentIndex(0);
    return true;
}

// Business n (1..3, or 4 the store opening shown): complete when named, emptied when not.
bool Frm_CP01::revisarComercio(int n)
{
    Utilidades& u = MiModulo::Util();
    const QString picture = QStringLiteral("Picture3(%1)").arg(n - 1);
    const QString frame = QStringLiteral("Frame1(%1)").arg(n - 1);
    if (n < 4) {
        vsIndexTab1->setCurrentIndex(3);
        vsIndexTab3->setCurrentIndex(n - 1);
    }
    if (n == 1 || !Fantasia(n - 1)->text().isEmpty()) {
        if (!u.CamposCompletos(this, picture) || !u.CamposCompletos(this, frame)) return false;
        const XArrayDB& a = ArrayNumero(n);
        bool hay = false;
        for (int r = a.LowerBound(1); r <= a.UpperBound(1); ++r)
            hay = hay || !Actividades::Celda(a, r, Actividades::Codigo).trimmed().isEmpty();
        if (!hay) {
            Dlg::MsgBox(QStringLiteral("Para poder imprimir los datos es necesario tener ingresada al menos una "
                                       "actividad..."),
                        Dlg::vbOKOnly, QString(), this);
            if (n < 4) OcultarMensaje();
            return false;
        }
        return true;
    }
    if ((u.ContenedorConDatos(this, picture) | u.ContenedorConDatos(this, frame)) != 0) {
        ArrayNumero(n).Clear();
        GrillaNumero(n)->ReBind();
        const QString comercio = n < 4 ? QStringLiteral("Comercio %1").arg(n) : QStringLiteral("Comercio");
        Dlg::MsgBox(QStringLiteral("Los datos del ") + comercio +
                        QStringLiteral(" serán eliminados por estar incompleto el nombre de fantasía..."),
                    Dlg::vbOKOnly, QString(), this);
    }
    return true;
}

// ---- The commands ------------------------------------------------------------------

void Frm_CP01::Cmd_Imprimir_Click()
{
    if (Procesando()) return;
    // The checks below judge what the window shows: an unread filing or grid
    // would be called incomplete, or printed empty.
    if (!tramiteLeido()) return;
    for (int n = 1; n <= 3; ++n)
        if (!asegurarLineas(n)) return;
    MostrarMensaje(QStringLiteral("Verificando datos..."), 1200);
    repaint();
    if (Contribuyente(0)->text().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Para poder imprimir los datos es necesario tener completo el Apellido y Nombre o "
                                   "Razón Social del Contribuyente..."),
                    Dlg::vbOKOnly, QString(), this);
        OcultarMensaje();
        return;
    }
    // A wrong number is emptied without a word: the completeness checks ask for it where it is required.
    if (!MiModulo::ValidaIngBrutos(IngBrut(0))) Vaciar(IngBrut(0));
    for (int i = 0; i <= 3; ++i)
        if (!MiModulo::ValidaCUIT(CUIT(i))) Vaciar(CUIT(i));
    // A first registration may not have its gross-income number yet.
    IngBrut(0)->setProperty("MousePointer", Igual(Lab_TipoTramite->text(), QStringLiteral("1 - Inscripción")) ? 3 : 0);
    if (!revisarPersonas()) return;
    Utilidades& u = MiModulo::Util();
    vsIndexTab1->setCurrentIndex(1);
    if (!u.CamposCompletos(this, QStringLiteral("Picture1(2)"))) return;
    vsIndexTab1->setCurrentIndex(2);
    if (!u.CamposCompletos(this, QStringLiteral("Picture1(1)"))) return;
    for (int n = 1; n <= 3; ++n)
        if (!revisarComercio(n)) return;
    if (!Control_Campos_Excluyente()) return;

    setCursor(Qt::WaitCursor);
    FechaPresentacion.clear();
    vsIndexTab1->setCurrentIndex(0);
    vsIndexTab2->setCurrentIndex(0);
    vsIndexTab3->setCurrentIndex(0);
    repaint();
    Procesando() = true;
    // Only what was stored is printed, and as the window showed it: the grids
    // read back after the save may already hold another program's lines.
    const ValoresImpresion valores = TomarValoresImpresion();
    if (GuardarCP01(true) && VB::IsDate(FechaPresentacion)) imprimirDocumento(false, valores);
    unsetCursor();
    Procesando() = false;
}

void Frm_CP01::Cmd_ImpAperCom_Click()
{
    if (Procesando()) return;
    if (!asegurarLineas(4)) return;
    if (!revisarComercio(4)) return;
    const QDate inicio = VB::CDate(Fecha(8)->text());
    const XArrayDB& a = ArrayAperturas;
    for (int r = a.LowerBound(1); r <= a.UpperBound(1); ++r) {
        const QString codigo = Actividades::Celda(a, r, Actividades::Codigo);
        if (codigo.isEmpty()) continue;
        const QDate desde = VB::CDate(Actividades::Celda(a, r, Actividades::Fecha));
        const QDate cese = VB::CDate(Actividades::Celda(a, r, Actividades::FhCese));
        QString error;
        if (!inicio.isValid())
            error = QStringLiteral("Error: Debe ingresar la fecha de inicio del Comercio ");
        else if (!desde.isValid())
            error = QStringLiteral("Error: La actividad ") + codigo + QStringLiteral(" no tiene fecha de inicio ");
        else if (desde < inicio)
            error = QStringLiteral("Error: la fecha de inicio de la actividad ") + codigo +
                QStringLiteral(" es anterior a la fecha de inicio del Comercio ");
        else if (cese.isValid() && cese < inicio)
            error = QStringLiteral("Error: La fecha de cese de la actividad ") + codigo +
                QStringLiteral(" es anterior a la fecha de inicio del Comercio ");
        else if (cese.isValid() && desde > cese)
            error = QStringLiteral("Error: la fecha de inicio de la actividad ") + codigo +
                QStringLiteral(" es posterior a la de cese ");
        if (!error.isEmpty()) {
            Dlg::MsgBox(error + CrLf + QStringLiteral("Los datos no serán almacenados..."), Dlg::vbOKOnly, QString(),
                        this);
            return;
        }
    }
    // The presentation date is asked before anything is stored: a refused or
    // cancelled date leaves the filing and its store as they were.
    FechaPresentacion.clear();
    PreguntaFechaPresent();
    if (!VB::IsDate(FechaPresentacion)) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el sistema..."), 2000);
        return;
    }
    fechaAcordada_ = FechaPresentacion;
    struct Olvidar {
        QString& f;
        ~Olvidar() { f.clear(); }
    } olvidar{fechaAcordada_};
    // The page is of the store shown now, as its save stores it: taken before
    // that save, whose list read again could show another store, and before
    // the filing's save, which reads its own grids back.
    const ValoresImpresion valores = TomarValoresImpresion();
    // The form handed in must be the one stored: the store opening first, as its own button stores it.
    if (!guardarComercioMostrado()) return;

    setCursor(Qt::WaitCursor);
    Procesando() = true;
    if (GuardarCP01(false) && VB::IsDate(FechaPresentacion)) imprimirDocumento(true, valores);
    unsetCursor();
    Procesando() = false;
}

bool Frm_CP01::guardarComercioMostrado()
{
    // The store's own save, except that the list read again keeps the store
    // printed chosen and shown as saved, rather than its first store.
    return comercios(4);
}

void Frm_CP01::imprimirDocumento(bool apertura, const ValoresImpresion& valores)
{
    VSPrinter& vp = *VSPrinter1;
    SecuenciaImpresion::PrepararDocumento(vp, QStringLiteral("Formulario CP01"));
    VSPrinter1->raise();
    NumeroFormulario = Formularios::NumeroFormulario(ImpresionCP01::kMultiplicador, ImpresionCP01::kMascara);
    const QString archivo = NombreArchivoImpreso(apertura ? QStringLiteral("CP01 Apertura") : QStringLiteral("CP01"),
                                                 FechaPresentacion);
    if (!DialogoImpresora(this, archivo)) return;

    Cmd_PreviewPrint->show();
    Cmd_PreviewCancel->show();
    VSPrinter1->setGeometry(vsIndexTab1->geometry());
    VSPrinter1->show();
    VSPrinter1->raise();
    // The keyboard goes to the preview's print button: the controls under the
    // preview are not what the user acts on next.
    Cmd_PreviewPrint->setFocus(Qt::OtherFocusReason);
    vp.Preview(true);
    QString error;
    const bool bien = SecuenciaImpresion::ProducirPresentacion(
        vp, this, ImpresionCP01::kPrefijo, NumeroFormulario,
        [this, &vp, &valores, apertura](QString* e) {
            if (apertura) return Imprimir_ApertComercio(valores, e);
            if (!Imprimir_Cp01Hoja1(valores, e)) return false;
            if (!ConHoja2(valores)) return true;
            vp.NewPage();
            return Imprimir_Cp01Hoja2(valores, e);
        },
        &error);
    if (!bien) {
        Cmd_PreviewCancel_Click();
        Dlg::MsgBox(QStringLiteral("No se pudo imprimir el formulario CP01...") + CrLf + error, Dlg::vbCritical,
                    QString(), this);
    }
}

void Frm_CP01::Cmd_PreviewPrint_Click() { VSPrinter1->PrintDoc(); }

void Frm_CP01::Cmd_PreviewCancel_Click()
{
    VSPrinter1->hide();
    Cmd_PreviewPrint->hide();
    Cmd_PreviewCancel->hide();
}
