// The ways into a window that every window shares, tried in every kind of
// editor (line box, masked box, combo box, grid cell) with key and mouse
// events as a person gives them: Enter on a focused button presses that
// button and no other, Alt with a key no control takes types nothing, a
// check put off by a control that causes no validation runs at the next
// move to one that does, a refused click swallows its own release and no
// other, and keys reach the box's filters while no window has the keyboard.
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

QT_BEGIN_NAMESPACE
// Readable texts in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(" | ").toStdString() << '}'; }
QT_END_NAMESPACE

namespace {

// A data window with one editor of each kind, each refusing "0" (the grid
// cell through its own check), and three buttons: "Guardar", "Otro" and
// "Salir", which causes no validation.
class VentanaEditores : public Ventana {
public:
    VentanaEditores()
    {
        setObjectName("Frm_Editores");
        SetVentanaDeDatos(true);
        auto* l = new QVBoxLayout(this);
        caja = agregar<QLineEdit>(l, "Entero_1");
        mascara = agregar<MaskEdBox>(l, "MaskFecha");
        mascara->SetMask("##/##/####");
        combo = agregar<QComboBox>(l, "Combo1_1");
        combo->setEditable(true);
        combo->addItems({"0", "ALBUERA", "CORDOBA"});
        combo->setCurrentIndex(-1);
        FijarTextoLibre(combo, true);
        arr.ReDim(0, 3, 0, 1);
        grilla = agregar<Grilla>(l, "TDBGrid1");
        grilla->SetArray(&arr);
        grilla->setMinimumHeight(120);
        guardar = agregar<QPushButton>(l, "Cmd_Guardar");
        guardar->setText("&Guardar");
        otro = agregar<QPushButton>(l, "Cmd_Otro");
        otro->setText("&Otro");
        salir = agregar<QPushButton>(l, "Cmd_Salir");
        salir->setText("&Salir");
        FijarCausaValidacion(salir, false);
        for (QPushButton* b : {guardar, otro, salir})
            connect(b, &QPushButton::clicked, this, [this, b] { pulsados << b->objectName(); });
        auto rechazaCero = [this](const QString& nombre, std::function<QString()> texto) {
            return [this, nombre, texto] {
                if (texto() != "0") return true;
                Dlg::MsgBox("El valor no puede ser cero... " + nombre);
                return false;
            };
        };
        AlValidar(caja, rechazaCero("caja", [this] { return caja->text(); }));
        AlValidar(mascara, rechazaCero("máscara", [this] { return mascara->ClipText().trimmed(); }));
        AlValidar(combo, rechazaCero("combo", [this] { return combo->currentText(); }));
        connect(grilla, &Grilla::CellValidate, this, [this](bool& cancelar) {
            if (grilla->Editando() && grilla->Text() == "0") {
                Dlg::MsgBox("El valor no puede ser cero... grilla");
                cancelar = true;
            }
        });
        resize(420, 480);
    }
    template <class T>
    T* agregar(QVBoxLayout* l, const char* nombre)
    {
        auto* w = new T(this);
        w->setObjectName(nombre);
        l->addWidget(w);
        return w;
    }
    // The editor where the user types in `control` (the grid's cell editor opened).
    QWidget* editar(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (control != grilla) return control;
        grilla->SetBookmark(0);
        grilla->SetCol(1);
        grilla->edit(grilla->currentIndex());
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    QString texto(QWidget* control) const
    {
        if (control == mascara) return mascara->ClipText();
        if (control == combo) return combo->currentText();
        if (control == grilla) {
            if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && grilla->isAncestorOf(e))
                return e->text();
            return arr.Value(0, 1).toString();
        }
        return static_cast<QLineEdit*>(control)->text();
    }
    XArrayDB arr;
    QLineEdit* caja;
    MaskEdBox* mascara;
    QComboBox* combo;
    Grilla* grilla;
    QPushButton* guardar;
    QPushButton* otro;
    QPushButton* salir;
    QStringList pulsados;
};

class VentanaTeclas : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ventana::FijarLineaDeComandos("");
        v = std::make_unique<VentanaEditores>();
        v->show();
        QApplication::setActiveWindow(v.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    }
    // The editor kinds, by name.
    std::vector<std::pair<const char*, QWidget*>> editores() const
    {
        return {{"caja", v->caja}, {"máscara", v->mascara}, {"combo", v->combo}, {"grilla", v->grilla}};
    }
    // The control the focus is in (a combo box or grid for their inner editors).
    QWidget* foco() const
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == v->combo || w == v->grilla) return w;
        return QApplication::focusWidget();
    }
    // A key as the window system gives it: through the window, so that
    // access keys go to the shortcut map first.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(v->windowHandle(), k, m);
        Tecleo::ClicDeTecla(); // a button clicks a moment after its access key
        Tecleo::Quietud();
    }
    // A left click on a control through its window (Qt gives the focus on the press).
    void clic(QWidget* w)
    {
        const QPoint p = w->mapTo(v.get(), w->rect().center());
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
    }
    std::unique_ptr<VentanaEditores> v;
};

// Enter, whatever the window's own rule for Enter, presses the focused button
// and only it: no button is a default (Qt makes the buttons of a dialog
// "auto default", and the first focused then took every later Enter).
TEST_F(VentanaTeclas, EnterPressesTheFocusedButtonAndNoOther)
{
    for (QPushButton* b : {v->guardar, v->otro, v->salir, v->guardar}) {
        SCOPED_TRACE(b->objectName().toStdString());
        for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            v->pulsados.clear();
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), b);
            tecla(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(v->pulsados, QStringList{b->objectName()});
            EXPECT_EQ(QApplication::focusWidget(), b);
            EXPECT_FALSE(b->isDefault());
        }
    }
    // Reached by Tab, as a person does.
    v->pulsados.clear();
    v->guardar->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v->otro);
    tecla(Qt::Key_Return);
    EXPECT_EQ(v->pulsados, QStringList{"Cmd_Otro"});

    // In an editor Enter keeps its own way (moves on, or the grid's) and presses nothing.
    for (const auto& [nombre, control] : editores()) {
        SCOPED_TRACE(nombre);
        v->pulsados.clear();
        v->editar(control);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(v->pulsados.isEmpty()) << v->pulsados.join(",").toStdString();
        if (control != v->grilla) {
            EXPECT_NE(foco(), control);
        }
        if (control == v->grilla) v->grilla->TerminarEdicion();
    }
}

// Alt with a key that is no control's access key types nothing, in every
// editor kind; the access keys still act.
TEST_F(VentanaTeclas, AltWithAKeyNoControlTakesTypesNothing)
{
    for (const auto& [nombre, control] : editores()) {
        SCOPED_TRACE(nombre);
        v->pulsados.clear();
        QWidget* editor = v->editar(control);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, "31");
        const QString antes = v->texto(control);
        tecla(Qt::Key_X, Qt::AltModifier);
        tecla(Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(v->texto(control), antes);
        EXPECT_TRUE(v->pulsados.isEmpty());
        if (control == v->grilla) v->grilla->TerminarEdicion();
    }
    tecla(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(v->pulsados, QStringList{"Cmd_Otro"});
}

// A box (or a grid's cell) refused, then "Salir" (no validation) reached by a
// click or its key and answered as "No" (its action ran, nothing closed): the
// box's check (the cell's edit, left open) waits, and runs at the next move
// to a control that causes validation, by whatever way; a refusal shows its
// message, takes the focus back to the box (the cell's editor) and the save
// does not run. Going back into the box ends the wait.
TEST_F(VentanaTeclas, ACheckPutOffBySalirRunsAtTheNextMoveThatValidates)
{
    Dlg::Guion guion;
    struct Via {
        const char* nombre;
        std::function<void()> hacia; // toward "Guardar"
    };
    const std::vector<std::pair<const char*, std::function<void()>>> haciaSalir = {
        {"clic", [&] { clic(v->salir); }},
        {"Alt+S", [&] { tecla(Qt::Key_S, Qt::AltModifier); }},
    };
    const std::vector<Via> haciaGuardar = {
        {"clic", [&] { clic(v->guardar); }},
        {"Alt+G", [&] { tecla(Qt::Key_G, Qt::AltModifier); }},
        {"Tab", [&] { tecla(Qt::Key_Tab); }},
        {"la orden de guardar", [&] {
             if (v->ValidarControlActual()) v->guardar->click();
         }},
    };
    auto vaciar = [&](QWidget* control) {
        if (control == v->combo) v->combo->setEditText(QString());
        if (control == v->caja) v->caja->clear();
        if (control == v->mascara) v->mascara->SetText(QString());
        if (control == v->grilla && v->grilla->Editando()) v->grilla->SetText(QString());
    };
    const std::map<QWidget*, QString> mensaje = {
        {v->caja, "caja"}, {v->mascara, "máscara"}, {v->combo, "combo"}, {v->grilla, "grilla"}};
    for (const auto& [nombre, control] : editores()) {
        for (const auto& [porSalir, salir] : haciaSalir)
            for (const Via& via : haciaGuardar) {
                SCOPED_TRACE(std::string(nombre) + ", " + porSalir + ", " + via.nombre);
                QWidget* editor = v->editar(control);
                vaciar(control);
                QTest::keyClicks(editor, "0");
                v->pulsados.clear();
                guion.Olvidar();
                salir();
                ASSERT_EQ(v->pulsados, QStringList{"Cmd_Salir"});
                ASSERT_EQ(QApplication::focusWidget(), v->salir);
                EXPECT_TRUE(guion.Mensajes().isEmpty());
                via.hacia();
                EXPECT_EQ(guion.Mensajes(), QStringList{"El valor no puede ser cero... " + mensaje.at(control)});
                EXPECT_EQ(foco(), control);
                EXPECT_EQ(v->pulsados, QStringList{"Cmd_Salir"});
                // Answered once: leaving the box again asks again.
                guion.Olvidar();
                tecla(Qt::Key_G, Qt::AltModifier);
                EXPECT_EQ(guion.Mensajes().size(), 1);
                EXPECT_EQ(foco(), control);
                vaciar(control);
                if (control == v->grilla && v->grilla->Editando())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
    }

    // Back into the box: the wait ends, its check runs when it is left, once.
    v->editar(v->caja);
    v->caja->clear();
    QTest::keyClicks(v->caja, "0");
    clic(v->salir);
    clic(v->caja);
    ASSERT_EQ(foco(), v->caja);
    v->caja->setText("5");
    guion.Olvidar();
    v->pulsados.clear();
    clic(v->guardar);
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(v->pulsados, QStringList{"Cmd_Guardar"});

    // A box that reads: "Salir", then "Guardar" saves.
    v->editar(v->caja);
    clic(v->salir);
    v->pulsados.clear();
    tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(v->pulsados, QStringList{"Cmd_Guardar"});
}

// A click refused by the box being left swallows its own release, wherever
// that release goes (here to another window, as to a message box the refusal
// showed), and no other: the next click on the button presses it.
TEST_F(VentanaTeclas, ARefusedClickSwallowsItsOwnReleaseOnly)
{
    Dlg::Guion guion;
    QWidget otra;
    otra.setGeometry(v->frameGeometry().right() + 20, 0, 100, 60);
    otra.show();
    for (bool sueltaEnOtra : {false, true}) {
        SCOPED_TRACE(sueltaEnOtra ? "release in another window" : "release in the window");
        v->editar(v->caja);
        v->caja->setText("0");
        v->pulsados.clear();
        const QPoint p = v->guardar->mapTo(v.get(), v->guardar->rect().center());
        QTest::mousePress(v->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), v->caja);
        if (sueltaEnOtra)
            QTest::mouseRelease(otra.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        else
            QTest::mouseRelease(v->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
        EXPECT_TRUE(v->pulsados.isEmpty());
        EXPECT_FALSE(v->guardar->isDown());
        // The box corrected: one click presses the button.
        v->caja->setText("5");
        guion.Olvidar();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        clic(v->guardar);
        EXPECT_EQ(v->pulsados, QStringList{"Cmd_Guardar"});
        EXPECT_FALSE(v->guardar->isDown());
        EXPECT_TRUE(guion.Mensajes().isEmpty());
    }
}

// While no window has the keyboard for Qt (no window manager gave it back
// after a box) the keys X hands to the window reach its focused box through
// the window's filters: capitals, Enter as Tab.
TEST_F(VentanaTeclas, KeysReachTheBoxFiltersWhileNoWindowIsActive)
{
    v->editar(v->caja);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(v->focusWidget(), v->caja);
    QTest::keyClicks(v->caja, "x1");
    EXPECT_EQ(v->caja->text(), "X1");
    tecla(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(v->caja->text(), "X1");
}

} // namespace

namespace {

// While a box had the keyboard (no window active), the window comes back on
// another control. Put there by the window's own code (as after a refusal's
// or a failure's box), the control left is not checked again: no second box.
// Put there by a click, the control left is checked as by any click: its
// refusal keeps the focus and the button is not pressed. Each editor kind.
TEST_F(VentanaTeclas, ComingBackOnAnotherControlChecksOnlyAClick)
{
    Dlg::Guion guion;
    for (const auto& [nombre, control] : editores()) {
        if (control == v->grilla) continue; // its cell editor closes as the keyboard goes
        for (bool porClic : {false, true}) {
            SCOPED_TRACE(std::string(nombre) + (porClic ? ", by a click" : ", by the window's code"));
            QWidget* editor = v->editar(control);
            if (control == v->mascara) {
                v->mascara->setText(QString());
                v->mascara->setCursorPosition(0);
                QTest::keyClicks(editor, "0");
                ASSERT_EQ(v->mascara->ClipText().trimmed(), "0");
            }
            else if (control == v->combo)
                v->combo->setEditText("0");
            else
                static_cast<QLineEdit*>(editor)->setText("0");
            guion.Olvidar();
            v->pulsados.clear();
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QApplication::focusWidget(), nullptr);
            if (porClic) {
                clic(v->otro);
                EXPECT_EQ(guion.Mensajes(), QStringList{"El valor no puede ser cero... " + QString::fromUtf8(nombre)});
                EXPECT_EQ(foco(), control);
                EXPECT_TRUE(v->pulsados.isEmpty());
            } else {
                v->otro->setFocus(Qt::OtherFocusReason);
                QApplication::setActiveWindow(v.get());
                Tecleo::Quietud();
                EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
                EXPECT_EQ(QApplication::focusWidget(), v->otro);
            }
            // The value mended, the window goes on as usual.
            if (control == v->combo)
                v->combo->setEditText("ALBUERA");
            else if (control == v->mascara)
                v->mascara->setText("01/01/2020");
            else
                v->caja->setText("5");
        }
    }
}

} // namespace

namespace {

// Two boxes; leaving either one proposes a value in the other, as a window
// computes a due date on leaving the period.
class VentanaPropuesta : public Ventana {
public:
    VentanaPropuesta()
    {
        auto* l = new QVBoxLayout(this);
        for (auto** caja : {&a, &b}) {
            *caja = new QLineEdit(this);
            l->addWidget(*caja);
        }
        a->setObjectName("Periodo");
        b->setObjectName("Vencimiento");
    }
    QLineEdit* a;
    QLineEdit* b;

protected:
    void Control_LostFocus(QWidget* control) override
    {
        if (control == a) b->setText("15/12/2004");
        if (control == b) a->setText("11/2004");
        Ventana::Control_LostFocus(control);
    }
};

// A box entered by Tab or Shift+Tab has the text the move wrote into it
// selected, so typing replaces it; entered by a click it keeps the caret.
TEST(VentanaPropuestaAlEntrar, ATextTheMoveWritesIsSelectedWhenTabEnters)
{
    Ventana::FijarLineaDeComandos("");
    VentanaPropuesta v;
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.a->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(v.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v.b);
    EXPECT_EQ(v.b->selectedText(), "15/12/2004");
    QTest::keyClicks(v.b, "14/12/2004");
    EXPECT_EQ(v.b->text(), "14/12/2004");
    QTest::keyClick(v.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), v.a);
    EXPECT_EQ(v.a->selectedText(), "11/2004");

    v.b->clear();
    QTest::mouseClick(v.b, Qt::LeftButton, Qt::NoModifier, QPoint(4, v.b->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), v.b);
    EXPECT_EQ(v.b->text(), "15/12/2004");
    EXPECT_FALSE(v.b->hasSelectedText());
}

} // namespace
