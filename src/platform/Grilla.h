#pragma once
// The unbound grid: a table over an array of cells (XArrayDB), with the cell
// events the windows handle. The array is the storage; the grid shows it and
// writes a cell into it when an edit is accepted. The bookmark of a row is its
// number in the array.
//
// One edit lifecycle for every window. The editor opens on the cell's text as
// the grid shows it (the regional profile's number format, not Qt's), so what
// is read back is what the user saw. Event order when the user edits a cell:
// KeyDown, KeyPress (per key; set the key to 0 to swallow it, change it to
// type another), CellChanging and CellTextChanged (per change of the text),
// and on leaving the cell CellValidate (set cancelar to keep the cell in
// editing; the array keeps its old value; an amount column's cell whose text
// is no figure is kept so before it, with a message that says why). An
// accepted edit is then committed
// once: for a "FormatText Event" column FormatText is raised with the new text
// (the window may store it and recompute), the text goes into the array (only
// when it was changed, so a cell opened and left as it was keeps its exact
// value), and CellCommitted, CellValueChanged and CellEdited follow. This
// holds whatever ends the edit: Enter, Tab, Shift+Tab, arrow and page keys, a
// click on another cell or control, a window's shortcut, and a Refresh,
// ReBind or SetArray asked while the editor is open (a refused edit is then
// dropped). The focus going to the window's exit or to a control that causes
// no validation (Ventana.h) ends nothing: the edit waits, unchecked, for the
// window's check of the grid, should the window stay. Escape, whatever KeyDown and KeyPress did with it, commits
// nothing and gives the array cell back the value it had when the editor
// opened. The editor is never reloaded from the array while it is open, and
// a message box shown by a handler leaves it open under the box; an editor
// closed while the box's window gives the activation back leaves the focus to
// the grid. Moving the current cell raises CellMoved, and RowChanged when the
// row changed.
#include "platform/Testigo.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <vector>

// An array of cells with bounds of its own (rows dimension 1, columns dimension 2).
class XArrayDB {
public:
    XArrayDB() = default;
    XArrayDB(int fila0, int fila1, int col0, int col1) { ReDim(fila0, fila1, col0, col1); }

    // New bounds; cells inside both the old and new bounds keep their value.
    void ReDim(int fila0, int fila1, int col0, int col1);
    int LowerBound(int dimension) const;
    int UpperBound(int dimension) const; // LowerBound - 1 when empty
    int Count(int dimension) const;

    // A cell; reading outside the bounds gives an invalid value and writing there does nothing
    // (Dentro tells whether a place exists).
    QVariant Value(int fila, int col) const;
    void SetValue(int fila, int col, const QVariant& valor);
    QVariant operator()(int fila, int col) const { return Value(fila, col); }
    bool Dentro(int fila, int col) const;

    // Empties every cell; the bounds stay.
    void Clear();
    // Removes a row (dimension 1) or column (2): the ones after it move back by one.
    void Delete(int dimension, int indice);
    // Inserts an empty row (1) or column (2) at the index (up to upper bound + 1).
    void Insert(int dimension, int indice);

    // Expires as the array goes: a grid showing it reads it no more.
    std::weak_ptr<const void> Seguir() const { return testigo_.Seguir(); }

private:
    int f0_ = 0, c0_ = 0, filas_ = 0, cols_ = 0;
    std::vector<QVariant> celdas_;
    Testigo testigo_;
};

// What a column of the grid shows.
struct ColumnaGrilla {
    QString Caption;
    int Width = -1; // pixels; -1 = as the grid sizes it
    bool Locked = false; // no typing in its cells
    bool Visible = true;
    QString FooterText;
    // "" shows the value as it is; "FormatText Event" asks the FormatText
    // event; any other text is a format picture or named format ("Standard").
    QString NumberFormat;
    QColor BackColor; // invalid = the grid's colour
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int DataWidth = 0; // longest text that may be typed; 0 = no limit
    // An amount (or a count): a paste any of whose characters its keys
    // refuse is refused whole (Pegado), as what is left of it would be
    // another figure; a typed text that is no figure ("1.2", "12a") is
    // refused as the cell is left: it stays in editing with the text, the
    // array keeps its figure, and a message says why (AvisoNoCifra).
    bool Importe = false;
    // A mark shown as a check box, ticked for "Si" (or -1): the window turns
    // it (a click, the space bar), the box is not typed.
    bool Casilla = false;
    // The longest texts the column shows (an amount at its capacity, a full
    // date): the column is as wide as they, its caption and its footer need
    // (platform/AnchoTextos.h); Width is then the least it takes.
    QStringList Muestras;
    // Takes the room the other columns leave within the grid's frame (a
    // name, a description), never less than its Width.
    bool Elastica = false;
};

class GrillaModelo;
class GrillaPie;
class QKeyEvent;

// Ctrl+Tab and Ctrl+Shift+Tab turn the page of the tab control a grid is on;
// no grid takes them as moves between cells.
bool TeclaDePagina(const QKeyEvent* ev);
// Tab or Shift+Tab without Ctrl or Alt: from a grid, a move between cells
// or (past the last cell, before the first, or in a grid where nothing is
// typed) to the window's next or previous control.
bool TeclaTab(const QKeyEvent* ev);

class Grilla : public QTableView {
    Q_OBJECT
public:
    explicit Grilla(QWidget* padre = nullptr);
    ~Grilla() override;

    // The array shown (not owned). Columns follow the array's columns. An
    // array destroyed before the grid (a window's member, which goes before
    // its children) is no longer shown: Array() is then nullptr, as when none
    // was given, and the grid reads nothing of it, as Qt hides and lays it out.
    void SetArray(XArrayDB* array);
    XArrayDB* Array() const { return arrayVivo_.expired() ? nullptr : array_; }
    // Shows the array as it now stands (after rows or bounds changed). Both
    // first end an edit in progress (committed, or dropped when refused).
    void ReBind();
    void Refresh();
    // Ends an edit in progress as leaving the cell does: true when there was
    // none or it was committed; false when the cell's check refused it (the
    // editor stays open on the refused cell).
    bool TerminarEdicion();
    // Gives an edit in progress up as Escape does: nothing is committed or
    // checked, and the cell gets back the value it had when the editor opened.
    void DescartarEdicion();

    // The current row as the array's row number (-1 when none), and column.
    int Bookmark() const;
    void SetBookmark(int fila);
    int Col() const;
    void SetCol(int col);
    // A cell a message names: made current, scrolled whole into view (its
    // column too, however wide the grid), and the grid takes the focus, so
    // the next key types there once the message is answered.
    void MostrarCelda(int fila, int col);

    // Text of the current cell: the editor's text while editing (while a
    // pasted character is heard, the text the editor would show as that
    // key is typed), else the cell's.
    QString Text() const;
    // While editing, replaces the editor's text; otherwise writes the cell into the array.
    void SetText(const QString& texto);
    bool Editando() const;
    // While a cell is edited or its edit committed: the array's value of that
    // cell when its editor opened. Otherwise the current cell's value as it
    // stands. A handler of the commit tells by it whether anything was typed.
    QVariant ValorAlAbrir() const;

    // Columns: settings by index; the count follows the array.
    ColumnaGrilla& Columna(int col);
    int Columnas() const;
    void AplicarColumnas(); // after changing Caption, Width, Visible or BackColor

    // The left split: its first `n` columns stay in view, the others scroll
    // sideways beside them (0: one split, every column scrolls). Its captions,
    // cells and footers keep their place; a click there is on them.
    void SetColumnasFijas(int n);
    int ColumnasFijas() const { return fijas_; }
    // The split's width in the viewport; 0 without one, and while the frame
    // is too narrow to leave the other columns room beside it.
    int AnchoFijas() const;
    // The split's cells where they stay, whatever the scroll.
    QModelIndex indexAt(const QPoint& p) const override;
    QRect visualRect(const QModelIndex& i) const override;
    void scrollTo(const QModelIndex& i, ScrollHint hint = EnsureVisible) override;

    bool ColumnFooters() const { return pies_; }
    void SetColumnFooters(bool mostrar);
    void SetFooterText(int col, const QString& texto);
    QString FooterText(int col) const;

    // No editing, adding or deleting.
    bool ReadOnly() const { return soloLectura_; }
    void SetReadOnly(bool soloLectura);
    // Whether a shown column takes typing (not read-only, not every column locked).
    bool CeldasEditables() const;

    // The grid whose open cell editor `caja` is, or none.
    static Grilla* DeEditor(const QWidget* caja);
    // A character of a paste into the open editor, heard as typing it is:
    // KeyDown with its key, then KeyPress, Text() meanwhile giving
    // `mostrado`, what the editor would show as the key is typed. Returns
    // the character to put in; 0 when a handler swallowed it or turned its
    // key into another (a paste moves no cell).
    int TeclaPegada(int caracter, const QString& mostrado);

    // What an amount cell whose text is no figure says as it refuses to be
    // left: the text typed and the column's caption.
    static QString AvisoNoCifra(const QString& texto, const QString& columna);

    // The text a cell shows (after its number format or FormatText).
    QString TextoCelda(int fila, int col) const;

    // A style for every cell whose shown text contains the pattern (capitals
    // ignored): its text and background colours. The first pattern found wins.
    void AgregarEstiloPatron(const QString& patron, const QColor& texto, const QColor& fondo);
    // The colours of the first pattern the text contains; false when none.
    bool EstiloPatron(const QString& texto, QColor& colorTexto, QColor& fondo) const;

signals:
    void Click();
    void DoubleClick();
    // tecla is a Qt::Key code; changing it sends that key instead, 0 swallows it.
    void KeyDown(int& tecla, Qt::KeyboardModifiers shift);
    // tecla is the typed character's code (13 Enter, 8 Backspace); 0 swallows it.
    void KeyPress(int& tecla);
    void CellChanging(int col);
    void CellTextChanged();
    void CellValidate(bool& cancelar);
    void CellCommitted(int col);
    void CellValueChanged(int col);
    void CellEdited(int col);
    void CellMoved();
    void RowChanged();
    // For columns whose NumberFormat is "FormatText Event": valor may be rewritten.
    void FormatText(int col, QString& valor, int bookmark);

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void mouseDoubleClickEvent(QMouseEvent* ev) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    QRegion visualRegionForSelection(const QItemSelection& s) const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* ev) override;

private:
    friend class GrillaModelo;
    friend class GrillaDelegado;
    friend class GrillaPie;
    void editorCreado(QWidget* editor);
    bool tecla(QObject* receptor, QKeyEvent* ev, bool enEditor);
    bool llevaAOtraCelda(const QKeyEvent* ev);
    bool tabSaleDeLaGrilla(bool atras);
    void salirConTab(bool atras);
    bool teclaEditor(QWidget* editor, QKeyEvent* ev);
    bool focoEditor(QWidget* editor, QFocusEvent* ev);
    QWidget* editorActual() const;
    bool confirmarEdicion();
    bool confirmar(QWidget* editor);
    bool importeLegible(QWidget* editor) const;
    void avisarNoCifra(QWidget* editor);
    void cerrarEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void cancelarEdicion(QWidget* editor);
    void soltarEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void terminarAntesDeMostrar();

    XArrayDB* array_ = nullptr; // read through Array()
    std::weak_ptr<const void> arrayVivo_;
    GrillaModelo* modelo_ = nullptr;
    GrillaPie* pie_ = nullptr;
    std::vector<ColumnaGrilla> columnas_;
    bool pies_ = false;
    int fijas_ = 0; // columns of the left split
    int geometrias_ = 0; // nesting of updateGeometries
    bool soloLectura_ = false;
    bool rechazado_ = false;
    bool avisado_ = false;
    bool reenviando_ = false;
    bool volviendo_ = false;
    bool recienRechazado_ = false;
    bool confirmando_ = false; // inside a commit: its handlers may refresh freely
    bool avisoNoCifra_ = false; // a refused amount already said why for this key or click
    int altRechazada_ = 0; // the key of an Alt shortcut the cell's check refused
    const QString* pegado_ = nullptr; // what Text() gives while a pasted character is heard
    // The cell of the open editor: while its edit is committed the handlers see
    // it as the current cell, even when Qt has already made another current.
    QPersistentModelIndex celdaEditor_;
    QVariant valorAntes_; // the array's value of that cell when the editor opened
    // Guarded: the editor may go (with the grid, or closed) before any signal says so.
    QPointer<QWidget> editor_;
    // An editor whose cell was checked and written before the move that closes it.
    QPointer<QWidget> confirmado_;

    struct EstiloCeldas {
        QString patron;
        QColor texto, fondo;
    };
    std::vector<EstiloCeldas> estilosPatron_;
};
