#pragma once
// What the program asks of a running LibreOffice. The calls are carried out
// by a shared module (spreadsheet/uno) that the program loads at run time,
// so the program itself never links the office's libraries. Only standard
// C++ types cross: texts are UTF-8, rows and columns count from 0, and
// every failure of the office comes back as std::runtime_error.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qrv::office {

// A property value; the module converts it to the property's own type
// (numbers to enumerations, integers to floats) before setting it.
using Value = std::variant<std::monostate, bool, long long, double, std::string>;

struct Property {
    std::string name;
    Value value;
};
using Properties = std::vector<Property>;

enum class CellKind { Empty = 0, Number = 1, Text = 2, Formula = 3 };

class Sheet {
public:
    virtual ~Sheet() = default;
    virtual std::string name() = 0;
    virtual void setName(const std::string &name) = 0;
    virtual bool isProtected() = 0;

    virtual void setString(int col, int row, const std::string &text) = 0;
    virtual std::string string(int col, int row) = 0;
    virtual std::string formula(int col, int row) = 0;
    virtual void setFormula(int col, int row, const std::string &formula) = 0;
    virtual double value(int col, int row) = 0;
    virtual CellKind kind(int col, int row) = 0;
    // Literal texts for the rectangle, row by row (cols * rows entries).
    virtual void setDataArray(int col, int row, int cols, int rows, const std::vector<std::string> &texts) = 0;
    // The formula texts of a rectangle, row by row (getFormulaArray): a
    // text cell's own text, or with a leading quote where it looks like a
    // number.
    virtual std::vector<std::string> formulaArray(int col, int row, int cols, int rows) = 0;
    // Column and row of the first cell of a range name such as "B3".
    virtual std::pair<int, int> rangeOrigin(const std::string &range) = 0;
    // Last column and row of the used area (createCursor, gotoEndOfUsedArea).
    virtual std::pair<int, int> usedEnd() = 0;

    virtual void setCellProperty(int col, int row, const std::string &name, const Value &v) = 0;
    virtual Value cellProperty(int col, int row, const std::string &name) = 0;
    // Through a text cursor over the cell's whole text.
    virtual void setTextProperty(int col, int row, const std::string &name, const Value &v) = 0;
    virtual Value textProperty(int col, int row, const std::string &name) = 0;
    virtual void setColumnProperty(int col, const std::string &name, const Value &v) = 0;
    virtual Value columnProperty(int col, const std::string &name) = 0;
};

class Document {
public:
    virtual ~Document() = default;
    virtual int sheetCount() = 0;
    virtual std::unique_ptr<Sheet> sheetByIndex(int index) = 0;
    virtual std::unique_ptr<Sheet> sheetByName(const std::string &name) = 0;
    virtual void insertNewByName(const std::string &name, int position) = 0;
    virtual void removeByName(const std::string &name) = 0;
    // The sheet the document's controller shows, and showing one.
    virtual std::unique_ptr<Sheet> activeSheet() = 0;
    virtual void setActiveSheet(Sheet &sheet) = 0;

    // The document's frame window (getCurrentController.getFrame.getContainerWindow).
    virtual void setWindowVisible(bool visible) = 0;
    virtual bool windowVisible() = 0;

    // Where the document is stored; empty for one never saved.
    virtual std::string url() = 0;
    virtual void store() = 0;
    virtual void storeAsUrl(const std::string &url, const Properties &props) = 0;
    virtual void print(const Properties &props) = 0;
    virtual void dispatch(const std::string &command, const Properties &args) = 0;
    virtual void dispose() = 0;
};

class Office {
public:
    virtual ~Office() = default;
    // loadComponentFromURL(url, "_blank", 0, props) on the desktop.
    virtual std::unique_ptr<Document> load(const std::string &url, const Properties &props) = 0;
    // How many documents the desktop holds open.
    virtual int componentCount() = 0;
    // The bridge to the office still answers.
    virtual bool alive() = 0;
    // Asks the office to end (desktop terminate).
    virtual void terminate() = 0;
};

// The module's one entry point (extern "C", name below). Boots the local
// UNO context with URE_BOOTSTRAP pointing at fundamentalrc (once per
// process) and resolves the office's component context on the pipe, once.
// Returns null with the reason in *error when the office does not answer.
using ConnectFn = Office *(*)(const char *fundamentalrc, const char *pipeName, std::string *error);
inline constexpr const char *kConnectSymbol = "qrv_office_connect";

} // namespace qrv::office
