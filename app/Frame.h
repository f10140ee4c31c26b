#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "app/logic/DesignModel.h"
#include "app/logic/ObjectCommands.h"
#include "app/logic/PdfExportWorker.h"
#include "app/logic/SymbolFailures.h"
#include "data/ColumnBinding.h"
#include "objects/CTable.h"
#include "objects/LabelPoint.h"
#include "panels/PanelHost.h"
#include "panels/logic/LayoutHost.h"

class CBarcode;
class CPicture;
class CTTFWithDatasource;
class CTruetypeFont;
class wxBitmapButton;
class wxBoxSizer;
class wxCommandEvent;
class wxGraphicsContext;
class wxMenu;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxPanel;
class wxSizeEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// Tool and drag modes of the main window (m_toolMode).
enum ToolMode {
    TOOL_SELECT = 0,
    TOOL_DRAG = 1, // an object or a table line is selected and can be dragged
    TOOL_TABLE_OUTLINE = 16,
    TOOL_TABLE_OUTLINE_DRAGGED = 17,
    TOOL_TABLE_LINE = 18,
    TOOL_PLACE_PICTURE = 35,
    TOOL_PLACE_TEXT = 37,
    TOOL_PLACE_FIELD = 38, // a text bound to the column m_pendingFieldIndex
    TOOL_PLACE_BARCODE = 39,
    TOOL_PLACE_BOUND_BARCODE = 40,
};

// Window and command identifiers of the main window.
enum FrameId {
    ID_NEW = 100,
    ID_SAVE_SETTINGS = 101,
    ID_PRINT = 102,
    ID_SHEET_VIEW = 103,
    ID_IMAGE_TOOL = 104,
    ID_TEXT_TOOL = 105,
    ID_BARCODE_TOOL = 106,
    ID_TABLE_TOOL = 109,
    ID_SELECT_TOOL = 110,
    ID_LABEL_VIEW = 111,
    ID_DATABASE_TOOL = 112,
    ID_OPEN_SETTINGS = 113,
    ID_UNDO = 114,
    ID_REDO = 115,
    ID_DELETE = 116,
    ID_HELP = 117,
    ID_SETTINGS = 118,
    ID_EXPORT_PDF = 123,
    ID_EXPORT_IMAGES = 140,
    ID_SELECT_CAPTION = 201,
    ID_SHEET_CAPTION = 202,
    ID_LABEL_CAPTION = 203,
    ID_DATABASE_CAPTION = 204,
    ID_IMAGE_CAPTION = 205,
    ID_TEXT_CAPTION = 206,
    ID_BARCODE_CAPTION = 209,
    ID_TABLE_CAPTION = 211,
    // The page keys' commands. In wxWidgets 3.2 these numbers are also wxID_FORWARD and wxID_BACKWARD;
    // the frame binds them itself and owns no control with those stock ids, so the keys reach it.
    ID_NEXT_PAGE = 5106,
    ID_PREVIOUS_PAGE = 5107,
};

// The program's main window: toolbar strip, tool palette, canvas, properties area and status strip, and
// the owner of the label design, its undo history, the table and the column bindings. Defined across
// app/Frame*.cpp by concern. It is the host of the property panels, the sheet panel and the settings
// dialog.
class wxCorvinaFrame : public wxFrame, public PanelHost, public LayoutHost
{
  public:
    explicit wxCorvinaFrame(const wxString& title);
    ~wxCorvinaFrame() override;

    // Empties the design (and removes the table's temporary PDF pattern picture) and the data binding.
    void ClearDesign();
    // Destroys what the properties area shows. Call it before deleting or replacing an object: a property
    // panel's handlers hold plain pointers to the object they show.
    void EmptyPropertyPanel();
    // The rest of what the panels and the settings commands need of the frame.
    wxWindow* GetFrameWindow() override { return this; }
    void RepaintFrame() override { Refresh(true); }
    const std::vector<ColumnBinding>& GetColumnBindings() const override { return m_columnBindings; }
    // Repaints the canvas at once.
    void RepaintCanvas() override;

    // Page keys.
    void OnPreviousPage(wxCommandEvent& event);
    void OnNextPage(wxCommandEvent& event);

    // Toolbar and palette.
    void OnButtonEnter(wxMouseEvent& event);
    void OnButtonLeave(wxMouseEvent& event);
    void OnCaptionClick(wxMouseEvent& event);
    void OnCaptionEnter(wxMouseEvent& event);
    void OnCaptionLeave(wxMouseEvent& event);
    void OnSelectTool(wxCommandEvent& event);
    void OnSheetView(wxCommandEvent& event);
    void OnLabelView(wxCommandEvent& event);
    void SelectDatabaseTool();
    void SelectImageTool();
    void SelectTextTool();
    void SelectBarcodeTool();
    void SelectTableTool();
    void OnUpdateDbFields(wxCommandEvent& event);
    void OnDbFieldButton(wxCommandEvent& event);
    void ShowDbFieldsPanel();
    // The field panel's buttons, added to the sizer of `area`.
    void AddDbFieldButtons(wxWindow* area);
    void OnDeleteButton(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void SetButtonImage(const wxString& relativePath, wxBitmapButton* button);
    void SetButtonImageBrightened(const wxString& relativePath, wxBitmapButton* button);
    void SetButtonImageDarkened(const wxString& relativePath, wxBitmapButton* button);
    // The hover look of the palette caption under the pointer (null: none), for a toolkit that tells
    // static texts of no enter or leave.
    void TrackCaptionHover(wxStaticText* caption);
    wxStaticText* m_hoveredCaption = nullptr;
    // Gives the properties area its one width, at least PropertyAreaMinWidth: what the widest of the
    // panels it shows needs at the toolkit's sizes. Called once, when the window is first shown (GTK
    // gives a control its final size only then); from then on the canvas beside the area keeps its
    // place and scale whatever panel the area shows.
    void SizePropertyArea();
    bool m_propertyAreaSized = false;
    // Lets the properties area scroll over what its panel's rows need now. Called when what the area
    // shows changes: a panel built, a row shown or hidden (through the panel's layout); the toolkit fits
    // the scrolling to a new size of the window itself.
    void FitPropertyArea();
    // The fit itself; true when it changed the scrolled size.
    bool FitPropertyAreaNow();
    // GTK styles new controls when it next lays the window out, which may change their sizes: the area
    // measures its panel once more after GTK has drawn it.
    void RefitPropertyAreaWhenDrawn();
    void OnPropertyPanelDrawn(wxPaintEvent& event);
    bool m_refitWhenDrawn = false;
    // After a panel builder: the panel of another object or view than the one shown before starts
    // scrolled to its top (null: the area is empty); the area fits what it shows.
    void PropertyPanelShown(const void* subject);
    const void* m_propertySubject = nullptr;
    static constexpr int PropertyAreaMinWidth = 240;
    int m_propertyContentWidth = PropertyAreaMinWidth; // the width the area gives its panels
    // Sets every object of the design to the idle state.
    void ClearObjectFlag();
    // Back to the select tool, with the palette's markers beside it.
    void ReturnToSelectTool();

    // Design model and undo.
    static DesignObjects SnapshotObjects(const DesignObjects& design);
    void PushUndo();
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    // On a change of unit (toInch: millimetres to inches): the table, the design and the undo snapshots.
    void ConvertObjectUnits(bool toInch) override;
    // A data-bound barcode takes the formula and clones its column stores from the bindings.
    void SetBarcodeFormula(CBarcodeWithDataSource& barcode, const wxString& formula) override;

    // Layout and view geometry.
    void RecalcLayout() override;
    void OnSize(wxSizeEvent& event);
    void OnFrameDoubleClick(wxMouseEvent& event);
    // Record of the label the label view shows: current sheet x cells per sheet + m_currentRecord.
    int CurrentLabelRecord() const;

    // Canvas painting.
    void OnCanvasPaint(wxPaintEvent& event);
    // Everything a paint draws, onto any graphics context the size of the canvas.
    void PaintCanvas(wxGraphicsContext* gc);
    void DrawSheet(wxGraphicsContext* gc);
    void DrawLabelDesign(wxGraphicsContext* gc, const LabelPoint& cellOrigin, int record);
    void DrawRulers(wxGraphicsContext* gc);

    // Handlers whose commands are filled in by their own files.
    void OnLoadSettings(wxCommandEvent& event);
    void OnSaveSettings(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnExportPdf(wxCommandEvent& event);
    void OnExportImages(wxCommandEvent& event);
    void BuildSheetPanel();
    // After the settings changed (the dialog's OK, a settings file opened): the sheet or object panel the
    // area shows is built again from what it shows, in the unit now in force, keeping its scroll, so that
    // no box shows or writes back a length of the other unit.
    void ShowSettingsInPropertyArea();
    void BuildExportPanel();
    void ShowTableProperties();
    // Builds the property panel of a selected object into the properties area (empties it for null).
    void ShowObjectPanel(CObject* object);
    void F72(CTTFWithDatasource* text); // properties area: the data-bound text panel
    void F74(CPicture* picture);        // properties area: the picture panel
    void F75(CTruetypeFont* text);      // properties area: the text panel
    // properties area: the barcode panel (isPlain false: a bound barcode, with its formula)
    void F76(CBarcode* barcode, bool isPlain, const wxString& formula);
    // The one way an object leaves the design or is replaced in it: empties the properties area first,
    // then puts `replacement` at the object's place (removes the object when it is null).
    void ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement) override;
    // A selected data-bound text into a data-bound barcode and back (context menu and panel toggles),
    // after an undo snapshot, so that undo gives the original back with the settings it had.
    void ConvertSelectedTextToBarcode() override;
    void ConvertSelectedBarcodeToText() override;
    // Before a press on the canvas acts: what was typed into the properties area is applied (the press may
    // select or place another object, or open the menu), and the canvas takes the keyboard focus.
    void TakeFocusToCanvas();
    void OnCanvasMotion(wxMouseEvent& event);
    void F35(wxMouseEvent& event); // canvas press: selects, or places with a placement tool
    void OnCanvasLeftUp(wxMouseEvent& event);
    void OnCanvasLeftDClick(wxMouseEvent& event);
    void OnCanvasRightDown(wxMouseEvent& event);

    // Canvas editing: the ends of a press, the context menu and its commands, the table tool.
    // A drag ends at the release, or when the canvas loses the mouse it captured at the press.
    void OnCanvasCaptureLost(wxMouseCaptureLostEvent& event);
    void EndCanvasPress(int x, int y);
    void HitTestObjects(int x, int y, const LabelPoint& u, bool control);
    void HitTestTableLines(const LabelPoint& u, int x, int y);
    void PressWithTableTool(int x, int y, const LabelPoint& u);
    void MoveWithTableTool(LabelPoint c);
    void ReleaseWithTableTool(int x, int y);
    void OnDeleteSelected(wxCommandEvent& event);
    void OnExportImage(wxCommandEvent& event);
    void OnRotateClockwise(wxCommandEvent& event);
    void OnRotateCounterClockwise(wxCommandEvent& event);
    void OnScaleLarger(wxCommandEvent& event);
    void OnScaleSmaller(wxCommandEvent& event);
    void F50(wxCommandEvent& event); // context command: data-bound text to data-bound barcode
    void F51(wxCommandEvent& event); // context command: data-bound barcode to data-bound text
    void F52(int line, double step); // vertical table line to the left
    void F53(int line, double step); // vertical table line to the right
    void F54(int line, double step); // horizontal table line up
    void F55(int line, double step); // horizontal table line down
    void BindContextCommands();
    // The menu's target stays here while the menu is up and after it, so that a command checks it
    // against the design as it is when the command runs.
    MenuTarget m_menuTarget;
    // Shows the context menu at a canvas pixel; tests replace it to choose a command themselves.
    std::function<void(wxMenu& menu, int x, int y)> m_showContextMenu;

    int m_toolMode = TOOL_SELECT;
    DesignObjects m_objects;
    UndoStack m_undoStack;
    UndoStack m_redoStack;
    std::unique_ptr<CTable> m_table;
    std::vector<ColumnBinding> m_columnBindings;
    wxTextCtrl* m_infoText = nullptr;
    int m_pendingFieldIndex = -1;
    LabelPoint m_dragAnchor;
    LabelPoint m_pressCentre;
    int m_hitEdge = 0;
    int m_pressSide = 0;
    LabelPoint m_midlineStart;
    LabelPoint m_midlineEnd;
    double m_pressDistance = 0.0;
    int m_selectedIndex = -1;
    bool m_mouseDown = false;
    wxPanel* m_toolbarPanel = nullptr;
    wxScrolledWindow* m_palettePanel = nullptr;     // a panel that scrolls when the window is low
    wxScrolledWindow* m_propertyScroller = nullptr; // the properties area: scrolls over m_propertyPanel
    wxPanel* m_propertyPanel = nullptr;             // what the panel builders fill
    wxPanel* m_canvas = nullptr;
    wxPanel* m_statusPanel = nullptr;
    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_middleSizer = nullptr;
    wxBoxSizer* m_toolbarSizer = nullptr;
    wxBoxSizer* m_propertySizer = nullptr;
    wxBoxSizer* m_statusSizer = nullptr;
    wxBitmapButton* m_newButton = nullptr;
    wxBitmapButton* m_openButton = nullptr;
    wxBitmapButton* m_saveButton = nullptr;
    wxBitmapButton* m_pdfButton = nullptr;
    wxBitmapButton* m_exportImageButton = nullptr;
    wxBitmapButton* m_printButton = nullptr;
    wxBitmapButton* m_undoButton = nullptr;
    wxBitmapButton* m_redoButton = nullptr;
    wxBitmapButton* m_helpButton = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    wxBitmapButton* m_settingsButton = nullptr;
    wxBitmapButton* m_databaseButton = nullptr;
    wxBitmapButton* m_selectButton = nullptr;
    wxBitmapButton* m_sheetButton = nullptr;
    wxBitmapButton* m_labelButton = nullptr;
    wxBitmapButton* m_imageButton = nullptr;
    wxBitmapButton* m_textButton = nullptr;
    wxBitmapButton* m_barcodeButton = nullptr;
    wxBitmapButton* m_tableButton = nullptr;
    wxTextCtrl* m_positionText = nullptr;
    wxStaticText* m_selectCaption = nullptr;
    wxStaticText* m_sheetCaption = nullptr;
    wxStaticText* m_labelCaption = nullptr;
    wxStaticText* m_databaseCaption = nullptr;
    wxStaticText* m_imageCaption = nullptr;
    wxStaticText* m_textCaption = nullptr;
    wxStaticText* m_tableCaption = nullptr;
    wxStaticText* m_barcodeCaption = nullptr;
    LabelPoint m_rubberStart;
    LabelPoint m_rubberEnd;
    LabelPoint m_lineStart;
    LabelPoint m_lineEnd;
    int m_rubberRow = 0;
    int m_rubberColumn = 0;
    int m_newLineKind = 0;
    wxStaticBitmap* m_toolArrow = nullptr;
    wxStaticBitmap* m_toolSeparator = nullptr;
    int m_currentRecord = 0;
    float m_pointerX = -1.0f;
    float m_pointerY = -1.0f;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
    int m_fittedHeight = 0;
    int m_fittedWidth = 0;
    int m_canvasAreaWidth = 0;
    int m_canvasAreaHeight = 0;
    double m_zoom = 1.0;

    // Output: printing, PDF and image export and the export panel (FramePrint.cpp, FrameExportPdf.cpp,
    // FrameExportImage.cpp).
    // The export panel's "Export Image": the label the label view shows, for its record, as a PNG file.
    void ExportCurrentLabelImage();
    // Draws the design for the record on a context over a label's bitmap; false for an empty design.
    bool DrawLabelImage(wxGraphicsContext* gc, long long record, std::vector<SymbolFailure>* failures);
    // The PDF export's end, on the GUI thread: its message, then the frame enabled again.
    void FinishPdfExport(const PdfExportResult& result, const std::vector<SymbolFailure>& failures);
    // Writes every PDF part file of the base path, the symbols that failed into `failures`; on the worker.
    PdfExportResult F145(const wxString& basePath, std::vector<SymbolFailure>* failures);
    bool m_showPrintDialog = true; // false prints straight to the default printer
    // Declared after the design it draws: destroyed first, waiting for a running export to end.
    PdfExportWorker m_pdfWorker;

  private:
    void BuildToolbar();
    void BuildPalette();
    // Gives the palette the width and scroll height its tools and captions need.
    void FitPalette();
    // Where each control of the palette stands on the palette as a whole, unscrolled. GTK may drop the
    // palette's scroll position when the window grows and the palette no longer needs to scroll, without
    // moving the controls back: after every change of the palette's size they are placed from here.
    std::vector<std::pair<wxWindow*, wxPoint>> m_paletteHomes;
    // Sets the control's home and places it there, as the palette is scrolled now.
    void PlaceOnPalette(wxWindow* control, const wxPoint& home);
    void PlacePaletteContent();
    void BuildCanvas();
    void BuildPropertyArea();
    void BuildStatusStrip();
    // Gives the status strip's two boxes and the room between them their widths for the strip's width.
    void FitStatusStrip();
    void BindCommands();
    // Moves the arrow and separator markers beside palette slot k.
    void MoveToolMarkers(int slot);
    // Runs the database wizard on the bindings; the bindings held before stay unless it loads new ones.
    int RunDatabaseWizard();
};

// Absolute path of an interface file named relative to the working directory ("\image\qor.ico"), or
// the empty text after a message when no such file exists.
wxString ResolveIconPath(const wxString& relativePath);

// The top of palette slot k (1, the select tool, to 8, the table tool) on the unscrolled palette, in
// pixels: 12 + 52 (k - 1). A slot holds a button at GTK's size with the separator marker below it, so that
// every tool shows in a window of the starting size, 1000 x 618.
int PaletteSlotTop(int slot);

// The interface picture of a toolbar or palette button id ("\image\new.png"), empty for another id.
const wxChar* ButtonImagePath(int id);

// Creates an image button with the PNG at the relative path scaled to the size, or leaves the member
// null after a message saying why.
void AddImageButton(wxWindow* parent, const wxString& relativePath, wxBitmapButton*& button,
                    const wxSize& size, const wxPoint& position);
