#pragma once

// A stand-in for the main window: a frame with a properties area, a design of objects, the column
// bindings and answers for the font and file dialogs, plus helpers that send the events a user's
// actions send.

#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "panels/PanelHost.h"

class CObject;

class PanelTestHost : public PanelHost
{
  public:
    PanelTestHost();
    ~PanelTestHost() override;

    wxWindow* GetFrameWindow() override { return m_frame; }
    void RepaintFrame() override { ++repaints; }
    const std::vector<ColumnBinding>& GetColumnBindings() const override { return bindings; }
    void SetBarcodeFormula(CBarcodeWithDataSource& barcode, const wxString& formula) override;
    void ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement) override;
    void ConvertSelectedTextToBarcode() override;
    void ConvertSelectedBarcodeToText() override;
    bool ChooseFont(const wxFontData& preset, wxString& faceName) override;

    // Puts the object into the design and selects it; returns it.
    template <class T> T* Add(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        design.push_back(std::move(object));
        selected = static_cast<int>(design.size()) - 1;
        return raw;
    }

    wxFrame* m_frame;
    wxPanel* area;
    std::vector<std::unique_ptr<CObject>> design;
    int selected = -1;
    std::vector<ColumnBinding> bindings;
    int repaints = 0;
    // Answer of the font dialog: empty for Cancel.
    wxString fontAnswer;
    wxFontData* lastFontPreset = nullptr;
};

// Events as the toolkit sends them for a user's action on a control.
void Click(wxWindow* button);
void Toggle(wxWindow* toggle, bool pressed);
void Check(wxWindow* box, bool checked);
void Choose(wxWindow* chooser, int item);
void ChooseCaption(wxWindow* chooser, const wxString& caption);
void PressEnter(wxTextCtrl* box, const wxString& text);
void LoseFocus(wxWindow* window);
void SelectRadio(wxWindow* button);

// The control of the area with this label (a button, box or caption), or null.
wxWindow* FindLabelled(wxWindow* area, const wxString& label);
// Every control under `root` of the class, in creation order.
template <class T> std::vector<T*> FindAll(wxWindow* root)
{
    std::vector<T*> found;
    for (wxWindow* child : root->GetChildren()) {
        if (auto* match = dynamic_cast<T*>(child))
            found.push_back(match);
        for (T* inner : FindAll<T>(child))
            found.push_back(inner);
    }
    return found;
}
// The box that follows the caption in its row (the next text box after the caption).
wxTextCtrl* BoxAfter(wxWindow* area, const wxString& caption);
// The button labelled `label` that follows the caption in its row.
wxWindow* ButtonAfter(wxWindow* area, const wxString& caption, const wxString& label);
// True when the control is shown and so is every window up to the area.
bool Visible(wxWindow* window, wxWindow* area);
// Lets GTK deliver what it has queued (focus changes, drawing); no event loop runs in the tests.
void PumpEvents();
// Saves the properties area as it looks on the screen into build/screenshots/<name>.png.
void SaveScreenshot(PanelTestHost& host, const std::string& name);
