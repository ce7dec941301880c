// The office calls behind office/office_api.h, over the office's own UNO
// API. Built as a shared module that the program loads when a spreadsheet
// is first asked for; nothing else in the program links these libraries.
#include "office/office_api.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/script/Converter.hpp>
#include <com/sun/star/script/XTypeConverter.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/view/XPrintable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace qrv::office {
namespace {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OString;
using rtl::OUString;

// Takes the length from the string, not from a terminator, so embedded zero bytes survive. The
// input has to be UTF-8, the encoding for text on the program's side of this module.
OUString u(const std::string &s)
{
    return OUString(s.data(), static_cast<sal_Int32>(s.size()), RTL_TEXTENCODING_UTF8);
}

// The way back from the office's UTF-16, again by length. Names, cell texts, addresses and error
// messages leave the module through here.
std::string s8(const OUString &s)
{
    const OString o = OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(o.getStr(), static_cast<size_t>(o.getLength()));
}

// Runs f, turning the office's exceptions into std::runtime_error.
template <typename F>
auto guarded(F &&f) -> decltype(f())
{
    // Errors that are not UNO exceptions pass through unchanged, which is how the
    // std::runtime_error thrown inside load reaches its caller with its own text.
    try {
        return f();
    } catch (const css::uno::Exception &e) {
        std::string msg = s8(e.Message);
        // Many UNO exceptions carry no message. Callers show what() to the user, so an empty one
        // is replaced by a text that at least names the office as the source.
        if (msg.empty())
            msg = "LibreOffice: " + s8(css::uno::Any(e).getValueTypeName());
        throw std::runtime_error(msg);
    }
}

// Both are filled by localContext on the first connection. setProp and fromAny use g_converter
// without testing it, so no sheet call may come before qrv_office_connect has succeeded.
Reference<css::uno::XComponentContext> g_local;
Reference<css::script::XTypeConverter> g_converter;

// Gives each kind of Value one fixed UNO type: whole numbers become 64-bit, an empty Value becomes
// a void Any. Properties that want a narrower type get it in setProp; the arguments built by toSeq
// go out as they are here.
Any toAny(const Value &v)
{
    struct Visitor {
        Any operator()(std::monostate) const { return Any(); }
        Any operator()(bool b) const { return Any(b); }
        Any operator()(long long n) const { return Any(static_cast<sal_Int64>(n)); }
        Any operator()(double d) const { return Any(d); }
        Any operator()(const std::string &s) const { return Any(u(s)); }
    };
    return std::visit(Visitor{}, v);
}

// The reverse of toAny, but wider on the office's side: several number types fold into long long
// or double. Types with no counterpart, such as structs, sequences and interfaces, come back as an
// empty Value, not as an error.
Value fromAny(const Any &a)
{
    switch (a.getValueTypeClass()) {
    case css::uno::TypeClass_BOOLEAN: return a.get<bool>();
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT:
    case css::uno::TypeClass_UNSIGNED_SHORT:
    case css::uno::TypeClass_LONG:
    case css::uno::TypeClass_UNSIGNED_LONG:
    case css::uno::TypeClass_HYPER:
    // The converter brings each of these types to 64 bits in one step, so no width needs its own
    // case. An enum arrives as its number: the third member of one that counts from 0 gives 2.
    case css::uno::TypeClass_ENUM: {
        sal_Int64 n = 0;
        g_converter->convertTo(a, cppu::UnoType<sal_Int64>::get()) >>= n;
        return static_cast<long long>(n);
    }
    case css::uno::TypeClass_FLOAT:
    // get<double>() also accepts a float and widens it, so a font weight of 150 stored as a float
    // returns as 150.0.
    case css::uno::TypeClass_DOUBLE: return a.get<double>();
    case css::uno::TypeClass_STRING: return s8(a.get<OUString>());
    default: return std::monostate{};
    }
}

// Asks the object for the declared type first, because many properties refuse a value of another
// type. A whole number 150 for a float property leaves toAny as a 64-bit integer and is converted
// to 150.0f before it is set. A name the object does not know throws at the lookup, before
// anything has changed.
void setProp(const Reference<css::beans::XPropertySet> &ps, const std::string &name, const Value &v)
{
    const OUString n = u(name);
    const css::uno::Type t = ps->getPropertySetInfo()->getPropertyByName(n).Type;
    ps->setPropertyValue(n, g_converter->convertTo(toAny(v), t));
}

// Load, store, print and dispatch arguments have no declared type to ask for, so nothing is
// converted here and the caller must pick the right kind of Value. An empty list gives an empty
// sequence.
Sequence<css::beans::PropertyValue> toSeq(const Properties &props)
{
    Sequence<css::beans::PropertyValue> seq(static_cast<sal_Int32>(props.size()));
    // getArray() makes the sequence's storage unshared and writable. Taking the pointer once
    // before the loop avoids repeating that check per element; it stays within bounds because the
    // sequence was sized from props.
    auto *p = seq.getArray();
    for (const Property &pr : props) {
        p->Name = u(pr.name);
        p->Value = toAny(pr.value);
        ++p;
    }
    return seq;
}

// One sheet of a document. Cell positions are counted from 0, column before row. The virtual
// methods run inside guarded, while the private helpers let UNO exceptions out, so a new method
// must call them from within guarded too. The queries use UNO_QUERY_THROW, which turns a missing
// interface into an exception instead of an empty reference.
class UnoSheet final : public Sheet {
public:
    explicit UnoSheet(Reference<css::sheet::XSpreadsheet> s) : sheet_(std::move(s)) {}
    const Reference<css::sheet::XSpreadsheet> &ref() const { return sheet_; }

    std::string name() override
    {
        return guarded([&] { return s8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
    }
    void setName(const std::string &n) override
    {
        guarded([&] { Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->setName(u(n)); });
    }
    bool isProtected() override
    {
        return guarded([&] { return bool(Reference<css::util::XProtectable>(sheet_, UNO_QUERY_THROW)->isProtected()); });
    }
    void setString(int col, int row, const std::string &text) override
    {
        // Writing through the text interface stores the characters as text without interpreting
        // them: "00042" keeps its zeros and "=A1" does not become a formula. setFormula is the
        // call that interprets its input.
        guarded([&] { Reference<css::text::XText>(cell(col, row), UNO_QUERY_THROW)->setString(u(text)); });
    }
    std::string string(int col, int row) override
    {
        return guarded([&] { return s8(Reference<css::text::XText>(cell(col, row), UNO_QUERY_THROW)->getString()); });
    }
    std::string formula(int col, int row) override
    {
        return guarded([&] { return s8(cell(col, row)->getFormula()); });
    }
    void setFormula(int col, int row, const std::string &f) override
    {
        // The text is parsed as cell input, with English function names whatever the office's
        // language: "=SUM(A1:A3)" becomes a formula and "42" a number.
        guarded([&] { cell(col, row)->setFormula(u(f)); });
    }
    double value(int col, int row) override
    {
        return guarded([&] { return cell(col, row)->getValue(); });
    }
    CellKind kind(int col, int row) override
    {
        return guarded([&] {
            // A formula cell reports Formula whether its result is a number or a text; its result
            // has to be read with value or string.
            switch (cell(col, row)->getType()) {
            case css::table::CellContentType_VALUE: return CellKind::Number;
            case css::table::CellContentType_TEXT: return CellKind::Text;
            case css::table::CellContentType_FORMULA: return CellKind::Formula;
            default: return CellKind::Empty;
            }
        });
    }
    // Fills a block with one call to the office in place of one per cell, which matters because
    // each call crosses a process border. texts runs row by row and must hold at least cols * rows
    // entries; there is no check. With 3 columns and 2 rows, texts[3] goes to the first cell of
    // the second row.
    void setDataArray(int col, int row, int cols, int rows, const std::vector<std::string> &texts) override
    {
        guarded([&] {
            Sequence<Sequence<Any>> data(rows);
            auto *r = data.getArray();
            size_t k = 0;
            for (int i = 0; i < rows; ++i) {
                r[i].realloc(cols);
                Any *c = r[i].getArray();
                for (int j = 0; j < cols; ++j)
                    c[j] <<= u(texts[k++]);
            }
            // The range's end is inclusive, hence the minus 1: col 2 with cols 3 covers columns 2
            // to 4. The office rejects data whose shape differs from the range, so both are built
            // from the same cols and rows. Both counts have to be 1 or more.
            Reference<css::sheet::XCellRangeData> range(
                sheet_->getCellRangeByPosition(col, row, col + cols - 1, row + rows - 1), UNO_QUERY_THROW);
            range->setDataArray(data);
        });
    }
    std::vector<std::string> formulaArray(int col, int row, int cols, int rows) override
    {
        return guarded([&] {
            Reference<css::sheet::XCellRangeFormula> range(
                sheet_->getCellRangeByPosition(col, row, col + cols - 1, row + rows - 1), UNO_QUERY_THROW);
            // One call fetches the whole block, and the result is flattened row by row, the same
            // layout setDataArray takes. With 3 columns, the cell at row offset 1 and column
            // offset 2 is element 1 * 3 + 2 = 5.
            const Sequence<Sequence<OUString>> data = range->getFormulaArray();
            std::vector<std::string> out;
            out.reserve(size_t(cols) * size_t(rows));
            for (const auto &r : data)
                for (const OUString &c : r)
                    out.push_back(s8(c));
            return out;
        });
    }
    std::pair<int, int> rangeOrigin(const std::string &range) override
    {
        return guarded([&] {
            // The office parses the name, so "C5:D9" gives (2, 4), column first. A name it cannot
            // resolve throws.
            Reference<css::sheet::XCellRangeAddressable> a(sheet_->getCellRangeByName(u(range)), UNO_QUERY_THROW);
            const auto addr = a->getRangeAddress();
            return std::pair<int, int>(addr.StartColumn, addr.StartRow);
        });
    }
    std::pair<int, int> usedEnd() override
    {
        return guarded([&] {
            Reference<css::sheet::XSheetCellCursor> cur = sheet_->createCursor();
            // The cursor starts out covering the whole sheet. The false argument moves it to the
            // last used cell rather than stretching it there. The returned position is that cell
            // itself, counted from 0, so a loop over the sheet must include it.
            Reference<css::sheet::XUsedAreaCursor>(cur, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
            const auto addr = Reference<css::sheet::XCellRangeAddressable>(cur, UNO_QUERY_THROW)->getRangeAddress();
            return std::pair<int, int>(addr.EndColumn, addr.EndRow);
        });
    }
    void setCellProperty(int col, int row, const std::string &n, const Value &v) override
    {
        guarded([&] { setProp(cellProps(col, row), n, v); });
    }
    Value cellProperty(int col, int row, const std::string &n) override
    {
        return guarded([&] { return fromAny(cellProps(col, row)->getPropertyValue(u(n))); });
    }
    void setTextProperty(int col, int row, const std::string &n, const Value &v) override
    {
        // Acts on the characters inside the cell, while setCellProperty acts on the cell as a
        // whole. A property read back through the other route may therefore differ.
        guarded([&] { setProp(textCursor(col, row), n, v); });
    }
    Value textProperty(int col, int row, const std::string &n) override
    {
        return guarded([&] { return fromAny(textCursor(col, row)->getPropertyValue(u(n))); });
    }
    void setColumnProperty(int col, const std::string &n, const Value &v) override
    {
        guarded([&] { setProp(column(col), n, v); });
    }
    Value columnProperty(int col, const std::string &n) override
    {
        return guarded([&] { return fromAny(column(col)->getPropertyValue(u(n))); });
    }

private:
    Reference<css::table::XCell> cell(int col, int row) { return sheet_->getCellByPosition(col, row); }
    Reference<css::beans::XPropertySet> cellProps(int col, int row)
    {
        return Reference<css::beans::XPropertySet>(cell(col, row), UNO_QUERY_THROW);
    }
    Reference<css::beans::XPropertySet> textCursor(int col, int row)
    {
        Reference<css::text::XText> text(cell(col, row), UNO_QUERY_THROW);
        Reference<css::text::XTextCursor> cur = text->createTextCursor();
        // The cursor is put at the start without selecting, then moved to the end with selection,
        // so it spans the full text. Without the true it would be a bare insertion point and a
        // property set on it would miss the existing characters.
        cur->gotoStart(false);
        cur->gotoEnd(true);
        return Reference<css::beans::XPropertySet>(cur, UNO_QUERY_THROW);
    }
    Reference<css::beans::XPropertySet> column(int col)
    {
        Reference<css::table::XColumnRowRange> crr(sheet_, UNO_QUERY_THROW);
        return Reference<css::beans::XPropertySet>(crr->getColumns()->getByIndex(col), UNO_QUERY_THROW);
    }

    Reference<css::sheet::XSpreadsheet> sheet_;
};

// One open spreadsheet. Sheets come from the document itself; the active sheet, the window and
// dispatch go through its current controller, so those need a document loaded with a view. ctx_ is
// the office's context, kept for creating services there.
class UnoDocument final : public Document {
public:
    UnoDocument(Reference<css::lang::XComponent> doc, Reference<css::uno::XComponentContext> ctx)
        : doc_(std::move(doc)), ctx_(std::move(ctx))
    {
    }
    const Reference<css::lang::XComponent> &ref() const { return doc_; }

    int sheetCount() override
    {
        return guarded([&] {
            Reference<css::container::XIndexAccess> ia(sheets(), UNO_QUERY_THROW);
            return int(ia->getCount());
        });
    }
    std::unique_ptr<Sheet> sheetByIndex(int index) override
    {
        return guarded([&] {
            Reference<css::container::XIndexAccess> ia(sheets(), UNO_QUERY_THROW);
            return wrap(ia->getByIndex(index));
        });
    }
    std::unique_ptr<Sheet> sheetByName(const std::string &name) override
    {
        return guarded([&] { return wrap(sheets()->getByName(u(name))); });
    }
    void insertNewByName(const std::string &name, int position) override
    {
        // The office takes a 16-bit position, so the caller's has to fit in one. It counts from 0,
        // and the new sheet goes in front of the one now at that place.
        guarded([&] { sheets()->insertNewByName(u(name), static_cast<sal_Int16>(position)); });
    }
    void removeByName(const std::string &name) override
    {
        guarded([&] { sheets()->removeByName(u(name)); });
    }
    std::unique_ptr<Sheet> activeSheet() override
    {
        return guarded([&] { return std::unique_ptr<Sheet>(new UnoSheet(view()->getActiveSheet())); });
    }
    void setActiveSheet(Sheet &sheet) override
    {
        // The cast is unchecked: the sheet must be one made by this module, as those from
        // sheetByIndex, sheetByName and activeSheet are.
        guarded([&] { view()->setActiveSheet(static_cast<UnoSheet &>(sheet).ref()); });
    }
    void setWindowVisible(bool visible) override
    {
        guarded([&] { window()->setVisible(visible); });
    }
    bool windowVisible() override
    {
        return guarded([&] {
            // XWindow can show and hide but cannot tell its state; isVisible comes with XWindow2,
            // hence the extra query.
            Reference<css::awt::XWindow2> w(window(), UNO_QUERY_THROW);
            return bool(w->isVisible());
        });
    }
    std::string url() override
    {
        // Empty for a new document that has never been stored.
        return guarded([&] { return s8(model()->getURL()); });
    }
    void store() override
    {
        // Writes to the document's present address, so a document that has none yet fails here and
        // needs storeAsUrl first.
        guarded([&] { Reference<css::frame::XStorable>(doc_, UNO_QUERY_THROW)->store(); });
    }
    void storeAsUrl(const std::string &url, const Properties &props) override
    {
        // The document moves to the new address: url() returns it afterwards and a later store()
        // writes there.
        guarded([&] { Reference<css::frame::XStorable>(doc_, UNO_QUERY_THROW)->storeAsURL(u(url), toSeq(props)); });
    }
    void print(const Properties &props) override
    {
        guarded([&] { Reference<css::view::XPrintable>(doc_, UNO_QUERY_THROW)->print(toSeq(props)); });
    }
    void dispatch(const std::string &command, const Properties &args) override
    {
        guarded([&] {
            // Menu-style commands are handled by the frame that shows the document, so they act on
            // its current selection and active sheet. The helper is created in ctx_, which places
            // it in the office's process. The empty target and the 0 keep the command on this
            // frame.
            Reference<css::frame::XDispatchProvider> frame(model()->getCurrentController()->getFrame(), UNO_QUERY_THROW);
            Reference<css::frame::XDispatchHelper> helper = css::frame::DispatchHelper::create(ctx_);
            helper->executeDispatch(frame, u(command), OUString(), 0, toSeq(args));
        });
    }
    void dispose() override
    {
        // Closes the document without asking about unsaved changes. Sheets taken from it are dead
        // from then on, and their calls raise errors.
        guarded([&] { doc_->dispose(); });
    }

private:
    static std::unique_ptr<Sheet> wrap(const Any &a)
    {
        return std::unique_ptr<Sheet>(new UnoSheet(Reference<css::sheet::XSpreadsheet>(a, UNO_QUERY_THROW)));
    }
    Reference<css::sheet::XSpreadsheets> sheets()
    {
        return Reference<css::sheet::XSpreadsheetDocument>(doc_, UNO_QUERY_THROW)->getSheets();
    }
    Reference<css::frame::XModel> model() { return Reference<css::frame::XModel>(doc_, UNO_QUERY_THROW); }
    Reference<css::sheet::XSpreadsheetView> view()
    {
        return Reference<css::sheet::XSpreadsheetView>(model()->getCurrentController(), UNO_QUERY_THROW);
    }
    Reference<css::awt::XWindow> window()
    {
        return model()->getCurrentController()->getFrame()->getContainerWindow();
    }

    Reference<css::lang::XComponent> doc_;
    Reference<css::uno::XComponentContext> ctx_;
};

class UnoOffice final : public Office {
public:
    // desktop_ is built from the member ctx_, not from the parameter, which has been moved from by
    // then. That works because ctx_ is declared before desktop_; the two declarations must keep
    // that order.
    explicit UnoOffice(Reference<css::uno::XComponentContext> ctx)
        : ctx_(std::move(ctx)), desktop_(css::frame::Desktop::create(ctx_))
    {
    }

    std::unique_ptr<Document> load(const std::string &url, const Properties &props) override
    {
        return guarded([&] {
            // "_blank" gives each document a new frame, so a load never replaces one already open.
            // The office may answer a failed load with an empty reference instead of an exception,
            // so the result is tested before it is wrapped.
            Reference<css::lang::XComponent> doc =
                desktop_->loadComponentFromURL(u(url), OUString("_blank"), 0, toSeq(props));
            if (!doc.is())
                throw std::runtime_error("LibreOffice could not open " + url);
            return std::unique_ptr<Document>(new UnoDocument(doc, ctx_));
        });
    }
    int componentCount() override
    {
        return guarded([&] {
            int n = 0;
            Reference<css::container::XEnumeration> e = desktop_->getComponents()->createEnumeration();
            // The component collection can only be walked, not asked for its size, so counting
            // takes calls to the office for each component.
            while (e->hasMoreElements()) {
                e->nextElement();
                ++n;
            }
            return n;
        });
    }
    bool alive() override
    {
        // A real call is made because the reference stays non-empty after the office has died. Any
        // failure counts as dead, so this method never throws, unlike those that use guarded.
        try {
            return desktop_->getComponents().is();
        } catch (...) {
            return false;
        }
    }
    void terminate() override
    {
        try {
            desktop_->terminate();
        } catch (const css::uno::Exception &) {
            // The bridge goes down with the office: that is the answer wanted.
        }
    }

private:
    Reference<css::uno::XComponentContext> ctx_;
    Reference<css::frame::XDesktop2> desktop_;
};

std::mutex g_bootMutex;

// Builds the local UNO environment once per process and hands out the same context afterwards. The
// lock covers the whole set-up, so two threads connecting at once cannot both build it.
// fundamentalrc counts on the building call; a later call with another path gets the existing
// context.
Reference<css::uno::XComponentContext> localContext(const char *fundamentalrc)
{
    std::lock_guard<std::mutex> lock(g_bootMutex);
    if (!g_local.is()) {
        // A null or empty path falls back to the office directory fixed at build time.
        std::string rc = fundamentalrc && *fundamentalrc ? fundamentalrc : QRV_OFFICE_PROGRAM_DIR "/fundamentalrc";
        ::setenv("URE_BOOTSTRAP", ("vnd.sun.star.pathname:" + rc).c_str(), 1);
        // URE_BOOTSTRAP has to be in the environment before this line, as the bootstrap reads it
        // to find the office's services. If the bootstrap throws, g_local stays empty and the next
        // call tries again.
        g_local = cppu::defaultBootstrap_InitialComponentContext();
        g_converter = css::script::Converter::create(g_local);
        // A write to the pipe of an office that died must fail the call,
        // not end the program.
        struct sigaction old {};
        // SIGPIPE is changed only while it has its default action, so a handler the program
        // installed stays in force.
        if (::sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    }
    return g_local;
}

} // namespace
} // namespace qrv::office

// The module's single exported entry, with C linkage so that it can be looked up by a plain name.
// On success the caller owns the returned Office. On failure the result is null and, if error is
// not null, it receives the text. pipeName must not be null.
extern "C" __attribute__((visibility("default"))) qrv::office::Office *
qrv_office_connect(const char *fundamentalrc, const char *pipeName, std::string *error)
{
    using namespace qrv::office;
    try {
        auto local = localContext(fundamentalrc);
        Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        // For the pipe "qrv_user_office_812" this gives
        // "uno:pipe,name=qrv_user_office_812;urp;StarOffice.ComponentContext": the way in, the
        // protocol, and the object wanted at the far end.
        const OUString url = "uno:pipe,name=" + u(pipeName) + ";urp;StarOffice.ComponentContext";
        // Now and then the office drops a link while setting it up; a new
        // link then goes through.
        for (int attempt = 1;; ++attempt) {
            // Three attempts at most: a link dropped on the first or second goes round again, the
            // third is rethrown to the handlers below. An office that is not listening yet raises
            // another exception type and fails at once, so waiting for its start is the caller's
            // part.
            try {
                Reference<css::uno::XComponentContext> remote(resolver->resolve(url), UNO_QUERY_THROW);
                return new UnoOffice(remote);
            } catch (const css::lang::DisposedException &) {
                if (attempt == 3)
                    throw;
            }
        }
    } catch (const cppu::BootstrapException &e) {
        // BootstrapException is not a UNO exception and has its own accessor for the message, so
        // it needs a handler of its own.
        if (error)
            *error = s8(e.getMessage());
    } catch (const css::uno::Exception &e) {
        if (error)
            *error = s8(e.Message);
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
    }
    return nullptr;
}
