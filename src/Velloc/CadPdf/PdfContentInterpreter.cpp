// The content-stream interpreter of the import converter: operations are queued and the whole
// queue is executed in content order when a path-painting operator arrives and at the end of
// the stream; PDF colours, widths and dash patterns become the drawing's numbers.
#include "PdfImportConverter.h"

#include "PdfContentLexer.h"
#include "PdfLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

using namespace PoDoFo;

namespace {

// Deepest array or dictionary nesting the content tokenizer is given (it reads nesting by
// recursion); a stream nested deeper is refused before the call.
const int kMaxTokenNesting = 256;

// Compares the two strings ASCII-wise without regard to case, so "/PART" equals "/Part". A length
// difference fails at once, and each byte is cast to unsigned char so tolower gets a valid
// argument for bytes above 0x7F.
bool EqualsNoCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// True for the seven operators that build a path (m, l, h, re, c, v, y). EndPath uses it to drop
// an unpainted path while colour, state and text operations stay queued.
bool IsPathConstruction(PdfOperator code)
{
    switch (code) {
    case PdfOperator::MoveTo:
    case PdfOperator::LineTo:
    case PdfOperator::ClosePath:
    case PdfOperator::Rectangle:
    case PdfOperator::CurveTo:
    case PdfOperator::CurveToV:
    case PdfOperator::CurveToY:
        return true;
    default:
        return false;
    }
}

// Maps a PDF colour component in 0..1 to 0..255, rounding half up. For example, 0.5 gives
// floor(127.5 + 0.5) = 128, and 1.2 gives 306, clamped to 255.
int ClampComponent(double component)
{
    double v = std::floor(component * 255 + 0.5 + 1e-8);
    if (!(v >= 0)) v = 0;  // NaN too
    if (v > 255) v = 255;
    return static_cast<int>(v);
}

}  // namespace

// The deepest nesting of arrays and dictionaries in a content stream, strings and comments
// skipped.
int ContentNestingDepth(const char* data, size_t length)
{
    // depth counts the currently open arrays and dictionaries, and deepest keeps its maximum. For
    // example, "[[1] <</A [2]>>]" reaches 3.
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = data[i];
        // A comment runs to the end of its line; the loop stops on the newline and the for's ++i
        // steps past it.
        if (c == '%') {
            while (i < length && data[i] != '\n' && data[i] != '\r') ++i;
        } else if (c == '(') {
            // A literal string is skipped by counting balanced parentheses, and a backslash skips
            // the next byte, so "\)" does not close it.
            int parens = 1;
            for (++i; i < length && parens > 0; ++i) {
                if (data[i] == '\\') ++i;
                else if (data[i] == '(') ++parens;
                else if (data[i] == ')') --parens;
            }
            // The inner loop ends one past the closing parenthesis, and the outer ++i would skip
            // one more byte without this step back.
            --i;
        } else if (c == '[' || (c == '<' && i + 1 < length && data[i + 1] == '<')) {
            if (c == '<') ++i;
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || (c == '>' && i + 1 < length && data[i + 1] == '>')) {
            if (c == '>') ++i;
            // A stray closer never takes depth below zero, so later nesting is still measured from
            // zero.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

void PdfImportConverter::RunContentStream(const char* data, size_t length)
{
    // Without data the queue is still flushed, though not as the end of a stream: fewer than two
    // pending operations stay queued.
    if (data == nullptr || length == 0) {
        ExecutePendingOperations();
        return;
    }
    // The whole buffer is scanned once before lexing, and a stream deeper than kMaxTokenNesting
    // raises a PoDoFo error instead of reaching the recursive tokenizer.
    if (ContentNestingDepth(data, length) > kMaxTokenNesting)
        PODOFO_RAISE_ERROR_INFO(ePdfError_InvalidDataType, "content nested too deeply");
    PdfContentLexer lexer(data, length);
    EPdfContentsType type;
    const char* keyword = nullptr;
    size_t keywordLength = 0;
    // Room for the operands of every path and colour operator, taken once per operation
    // instead of growing one operand at a time. Values are read straight into a last, spare
    // operand, which a keyword drops: no value is copied.
    const size_t kUsualOperands = 6;
    PdfOperandStack op;
    op.operands.reserve(kUsualOperands);
    op.operands.emplace_back();
    while (lexer.ReadNext(type, keyword, keywordLength, op.operands.back())) {
        if (type == ePdfContentsType_Variant) {
            op.operands.emplace_back();
            continue;
        }
        if (type == ePdfContentsType_ImageData) continue;  // the spare operand is read into again
        // Any other token type raises an internal-logic error.
        if (type != ePdfContentsType_Keyword) PODOFO_RAISE_ERROR(ePdfError_InternalLogic);
        op.operands.pop_back();
        op.SetKeyword(keyword, keywordLength);
        // Painting operators never enter the queue; they run it. Every other operator is queued so
        // that it executes in content order at the next painting operator.
        switch (op.code) {
        case PdfOperator::CloseStroke:
            // With at least two pending operations, the subpath is closed by an explicit line
            // before stroking.
            if (m_pending.size() >= 2) ClosePendingSubpath();
            StrokePendingPath();
            break;
        case PdfOperator::Stroke:
            StrokePendingPath();
            break;
        case PdfOperator::Fill:
        case PdfOperator::FillEvenOdd:
        case PdfOperator::CloseFillStroke:
        case PdfOperator::CloseFillStrokeEvenOdd:
            // f, f*, b and b* close the current subpath first, then take the same path as F, f*, B
            // and B*.
            if (m_pending.size() >= 2) ClosePendingSubpath();
            // fall through
        case PdfOperator::FillNoClose:
        case PdfOperator::FillNoCloseEvenOdd:
        case PdfOperator::FillStroke:
        case PdfOperator::FillStrokeEvenOdd:
            // With modeFillDraw nonzero the path is filled, and the argument is true for the B and
            // b forms, which also stroke. With zero, B and b only stroke, and f and F run the
            // queue without the stroking flag.
            if (modeFillDraw != 0) FillPendingPath(op.keyword[0] == 'B' || op.keyword[0] == 'b');
            else if (op.keyword[0] == 'B' || op.keyword[0] == 'b') StrokePendingPath();
            else ExecutePendingOperations();
            break;
        case PdfOperator::EndPath:
            // Only the path-building operations are dropped, so queued colour, width, state and
            // text operations still apply, in order, at the next flush.
            m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                           [](const PdfOperandStack& p) { return IsPathConstruction(p.code); }),
                            m_pending.end());
            break;
        default:
            m_pending.push_back(std::move(op));
            // Flushing at kMaxPendingOperations keeps the queue below that size when a stream
            // paints rarely.
            if (m_pending.size() >= kMaxPendingOperations) ExecutePendingOperations();
            break;
        }
        // Moved into the queue or spent: empty again, with its room when it kept any.
        op.operands.clear();
        op.keyword.clear();
        if (op.operands.capacity() < kUsualOperands) op.operands.reserve(kUsualOperands);
        op.operands.emplace_back();
    }
    // What is left at the end runs, a lone operation included.
    ExecutePendingOperations(true);
}

// Searches back to the latest subpath start. A rectangle is already closed, so nothing is added.
// For a MoveTo, a line to its point is appended, and the copy is made before push_back, which may
// reallocate and invalidate p. If neither is found, nothing is added.
void PdfImportConverter::ClosePendingSubpath()
{
    for (size_t i = m_pending.size(); i-- > 0;) {
        const PdfOperandStack& p = m_pending[i];
        if (p.code == PdfOperator::Rectangle) return;
        if (p.code == PdfOperator::MoveTo) {
            PdfOperandStack line;
            line.operands = p.operands;
            line.SetKeyword("l", 1);
            m_pending.push_back(line);
            return;
        }
    }
}

void PdfImportConverter::ExecutePendingOperations(bool atEnd)
{
    // When modeGrStateClear is not negative and the stack is deeper than it, saved states are
    // popped down to one, or until a pop fails. This happens on every call, before the queue-size
    // check. For example, a limit of 3 and a depth of 5 pop four times.
    if (modeGrStateClear >= 0 && m_stateStack.size() > static_cast<size_t>(modeGrStateClear)) {
        int popped = PopGraphicsState();
        while (m_stateStack.size() != 1 && popped) popped = PopGraphicsState();
    }
    // A lone pending operation waits for companions unless this is the end of the stream.
    if (m_pending.size() < 2 && !atEnd) return;
    std::vector<PdfOperandStack> operations;
    // m_pending is empty while the batch runs, so anything queued during execution (by a Form)
    // goes there, not into the list being iterated.
    operations.swap(m_pending);
    for (size_t i = 0; i < operations.size(); ++i) {
        const PdfOperandStack& op = operations[i];
        // A marked-content section tagged /P (case-sensitive) or /Part (any case) first pops every
        // saved graphics state.
        if ((op.code == PdfOperator::BeginMarkedProps || op.code == PdfOperator::BeginMarked) && !op.operands.empty()) {
            const std::string first = op.FirstOperandText();
            if (first == "/P" || EqualsNoCase(first, "/Part"))
                while (PopGraphicsState()) {
                }
        }
        // i is passed by reference, so the loop resumes after whatever index ExecuteOperation
        // leaves.
        ExecuteOperation(operations, i);
    }
    EndSubpath();  // the painting operator ends the path
    // The queue keeps its room for the next path (a Form run above may have queued its own).
    operations.clear();
    // The emptied vector, with its capacity, becomes the queue again only if nothing new was
    // queued; otherwise the newly queued operations are kept.
    if (m_pending.empty()) m_pending.swap(operations);
    // Once a batch contains a TouchUp_TextEdit mark point, the message is added once to the
    // accumulated text and the flag is reset.
    if (m_sawTouchUp) {
        AddMessageOnce("PDFの注釈等で編集されている図形・文字は、正しく変換できません。");
        m_sawTouchUp = false;
    }
}

void PdfImportConverter::StrokePendingPath()
{
    // The flag is set only while this batch executes, so its path operations are drawn as a
    // stroke.
    m_strokingPath = true;
    ExecutePendingOperations();
    m_strokingPath = false;
}

void PdfImportConverter::AddMessageOnce(const std::string& text)
{
    // A text already contained anywhere in the accumulated messages, even inside a longer one, is
    // not appended, and an empty text is never appended.
    if (m_messageText.find(text) == std::string::npos) m_messageText += text;
}

void PdfImportConverter::ExecuteOperation(const std::vector<PdfOperandStack>& operations, size_t& index)
{
    const PdfOperandStack& op = operations[index];
    const std::string& k = op.keyword;
    const size_t n = op.operands.size();
    switch (op.code) {
    case PdfOperator::MoveTo: OpMoveTo(op); break;
    case PdfOperator::LineTo: OpLineTo(op); break;
    case PdfOperator::ClosePath: OpClosePath(); break;
    case PdfOperator::Rectangle: OpRectangle(op); break;
    case PdfOperator::CurveTo:
        // With bezierToCircle nonzero, TryCircle gets the first chance at the curve, given the
        // whole batch and the index; if it declines, a plain curve is drawn.
        if (bezierToCircle == 0 || !TryCircle(operations, index)) OpCurveTo(op);
        break;
    case PdfOperator::CurveToV: OpCurveToV(op); break;
    case PdfOperator::CurveToY: OpCurveToY(op); break;
    case PdfOperator::FillRgb:
    case PdfOperator::FillColourN:
    case PdfOperator::FillColour:
    case PdfOperator::FillGray:
    case PdfOperator::FillCmyk: ApplyColourOperation(op, false); break;
    case PdfOperator::StrokeRgb:
    case PdfOperator::StrokeColourN:
    case PdfOperator::StrokeColour:
    case PdfOperator::StrokeGray:
    case PdfOperator::StrokeCmyk: ApplyColourOperation(op, true); break;
    case PdfOperator::Dash:
    case PdfOperator::OldDash: ApplyDash(op); break;
    case PdfOperator::Width: ApplyWidth(op); break;
    case PdfOperator::LineCap: {
        double cap;
        // J takes exactly one number from 0 to 2, and the cast truncates, so 1.7 gives cap 1.
        if (n == 1 && op.Number(0, cap) && cap >= 0 && cap <= 2) m_lineCap = static_cast<int>(cap);
        break;
    }
    // q and Q save and restore the graphics state and the text state together.
    case PdfOperator::Save:
        PushGraphicsState();
        m_textState->PushTextState();
        break;
    case PdfOperator::Restore:
        PopGraphicsState();
        m_textState->PopTextState();
        break;
    case PdfOperator::Matrix: {
        double m[6];
        // cm needs six numbers, and any missing or non-numeric operand leaves the matrix
        // unchanged. The given matrix multiplies the current one from the left, and a non-finite
        // product is discarded.
        if (n != 6) return;
        for (size_t i = 0; i < 6; ++i)
            if (!op.Number(i, m[i])) return;
        const PdfMatrix product = PdfMatrix{m[0], m[1], m[2], m[3], m[4], m[5]} * currentMatrix;
        if (product.IsFinite()) currentMatrix = product;
        break;
    }
    case PdfOperator::BeginText: m_textState->inTextObject = true; break;
    case PdfOperator::MoveTextSetLeading: {
        double ty;
        // TD runs as Td, and when that returns 0 it also sets the leading to minus ty, so "0 -14
        // TD" gives a leading of 14.
        if (m_textState->Execute("Td", op.operands) == 0 && op.Number(1, ty)) m_textState->leading = -ty;
        break;
    }
    case PdfOperator::BeginMarkedProps: OpBeginMarkedContentProps(op); break;
    case PdfOperator::BeginMarked: OpBeginMarkedContent(op); break;
    case PdfOperator::EndMarked: OpEndMarkedContent(); break;
    case PdfOperator::PaintXObject: OpPaintXObject(op); break;
    case PdfOperator::MarkPoint:
        if (n >= 1 && op.operands[0].IsName() && op.operands[0].GetName().GetName() == "TouchUp_TextEdit")
            m_sawTouchUp = true;
        break;
    default:
        // Text operators; every other keyword (W, J, j, M, i, ri, sh, gs, CS, cs ...) does nothing.
        m_textState->Execute(k, op.operands);
        break;
    }
}

void PdfImportConverter::ApplyColourOperation(const PdfOperandStack& op, bool stroking)
{
    const size_t n = op.operands.size();
    // Only 1 (gray), 3 (RGB) or 4 (CMYK) operands are accepted, and rg and RG need exactly 3. For
    // sc and scn, the operand count alone decides how the numbers are read.
    if (n < 1 || n > 4 || n == 2) return;
    if ((op.code == PdfOperator::FillRgb || op.code == PdfOperator::StrokeRgb) && n != 3) return;
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i)
        if (!op.Number(i, v[i])) return;  // a pattern name leaves the colour unchanged
    int red, green, blue;
    if (n == 1) {
        red = green = blue = ClampComponent(v[0]);
    } else if (n == 3) {
        red = ClampComponent(v[0]);
        green = ClampComponent(v[1]);
        blue = ClampComponent(v[2]);
    } else {
        CmykToRgb(v[0], v[1], v[2], v[3], red, green, blue);
    }
    // The colour is packed as red + 256 × green + 65536 × blue, so (255, 128, 0) gives 33023.
    const int number = MatchColour(red + 256 * green + 65536 * blue);
    // The stroking colour is kept by the converter, and the fill colour becomes the document's
    // element colour.
    if (stroking) m_strokingColour = number;
    else DocumentSetColour(number);
}

void PdfImportConverter::CmykToRgb(double c, double m, double y, double k, int& red, int& green, int& blue)
{
    // Each channel is (1 − min(1, k + (1 − k) × value)) × 255, truncated rather than rounded. For
    // example, c = 0.5 and k = 0.2 give f = 0.6, so red is 102. NaN and negative results become 0.
    auto component = [k](double value) {
        double f = k + (1 - k) * value;
        if (f > 1) f = 1;
        double result = (1 - f) * 255;
        if (!(result >= 0)) result = 0;
        if (result > 255) result = 255;
        return static_cast<int>(result);
    };
    red = component(c);
    green = component(m);
    blue = component(y);
}

int PdfImportConverter::MatchColour(int packed)
{
    const int n = static_cast<int>(m_colours.size());
    // Index 0 is never matched or written, and colour 7 is the answer when there is no table or no
    // other entry.
    if (n < 1) return 7;
    for (int i = 1; i < n; ++i)
        if (m_colours[static_cast<size_t>(i)] == packed) return i;
    // The next free index is shared through the pointer. A colour with no exact match is written
    // there while it stays inside the table and below 257 and the document accepts the record, and
    // the counter then advances.
    int& next = *m_nextNewColour;
    if (next >= 0 && next < n && next < 257 &&
        DocumentWriteColourRecord(next, packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF)) {
        m_colours[static_cast<size_t>(next)] = packed;
        return next++;
    }
    // The nearest colour by the distance in red, green and blue.
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i < n; ++i) {
        const int c = m_colours[static_cast<size_t>(i)];
        const long dr = (c & 0xFF) - (packed & 0xFF);
        const long dg = ((c >> 8) & 0xFF) - ((packed >> 8) & 0xFF);
        const long db = ((c >> 16) & 0xFF) - ((packed >> 16) & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        // Strictly smaller distances win, so a tie keeps the lower index.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int PdfImportConverter::MatchLineWidth(double widthMm) const
{
    // With no widths the answer is 0. An exact match within 0.0001 mm comes first, then the
    // nearest width, and ties keep the lowest index.
    if (m_widthCount < 1) return 0;
    for (int i = 0; i < m_widthCount; ++i)
        if (std::fabs(m_widths[i] - widthMm) < 0.0001) return i;
    int best = 0;
    for (int i = 1; i < m_widthCount; ++i)
        if (std::fabs(m_widths[i] - widthMm) < std::fabs(m_widths[best] - widthMm)) best = i;
    return best;
}

int PdfImportConverter::MatchLineType(const int* dashes, int count) const
{
    // Only line types with the same dash count can match. A count of zero or less matches the
    // first record with that count, and otherwise all dashes must be equal.
    for (size_t t = 0; t < m_lineTypes.size(); ++t) {
        const LineTypeRecord& r = m_lineTypes[t];
        if (r.count != count) continue;
        if (count <= 0 || std::equal(dashes, dashes + count, r.dashes)) return static_cast<int>(t);
    }
    int best = 0;
    double bestSum = -1;
    // If no exact match exists, the same-count record with the smallest sum of squared dash
    // differences wins. If no record has the count, the answer is line type 0.
    for (size_t t = 0; t < m_lineTypes.size(); ++t) {
        const LineTypeRecord& r = m_lineTypes[t];
        if (r.count != count) continue;
        double sum = 0;
        for (int i = 0; i < count && i < 16; ++i) sum += double(r.dashes[i] - dashes[i]) * (r.dashes[i] - dashes[i]);
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = static_cast<int>(t);
        }
    }
    return best;
}

void PdfImportConverter::ApplyWidth(const PdfOperandStack& op)
{
    double width;
    if (op.operands.empty() || !op.Number(0, width)) return;
    // Points become millimetres, then scale by the square root of the matrix's absolute
    // determinant. For example, width 2 under [2 0 0 2] gives 2 / pointsPerMm × 2. A zero or
    // negative width is not scaled.
    double mm = width / pointsPerMm;
    // The width follows the matrix's scale in every direction (a rotated matrix included).
    if (mm > 1e-8) mm *= std::sqrt(std::fabs(currentMatrix.Determinant()));
    if (!std::isfinite(mm)) return;
    // The unscaled absolute width in points is kept for the saved graphics state.
    m_lineWidthPoints = std::fabs(width);
    DocumentSetLineWidth(MatchLineWidth(mm));
}

void PdfImportConverter::ApplyDash(const PdfOperandStack& op)
{
    // d needs an array and a phase, and the phase is not used. An empty array selects line type 0.
    if (op.operands.size() < 2 || !op.operands[0].IsArray()) return;
    const PdfArray& array = op.operands[0].GetArray();
    if (array.empty()) {
        DocumentSetLineType(0);
        return;
    }
    // At most 16 entries are read, and a non-numeric or non-finite entry stays 0. For example,
    // [3.4 2.5] becomes [3 3], clamped to ±1e9.
    const int count = static_cast<int>(std::min<size_t>(array.size(), 16));
    int dashes[16] = {};
    for (int i = 0; i < count; ++i) {
        double v;
        if (!PdfNumberOf(array[static_cast<size_t>(i)], v) || !std::isfinite(v)) continue;
        // Lengths in whole points; reals are rounded, not dropped.
        v = std::floor(v + 0.5 + 1e-8);
        dashes[i] = static_cast<int>(std::max(-1e9, std::min(1e9, v)));
    }
    DocumentSetLineType(MatchLineType(dashes, count));
}

void PdfImportConverter::PushGraphicsState()
{
    // The saved* fields are refreshed on each save as well as stored on the stack.
    savedLineType = DocumentLineType();
    savedColour = DocumentColour();
    savedLineWidth = DocumentLineWidth();
    savedStrokingColour = m_strokingColour;
    // At kMaxGraphicsDepth the oldest state is dropped, so the innermost saves survive and a later
    // unmatched Q finds the stack empty.
    if (m_stateStack.size() >= kMaxGraphicsDepth) m_stateStack.pop_front();
    m_stateStack.push_back(PdfSavedState{currentMatrix, savedLineType, savedColour, savedStrokingColour, savedLineWidth,
                                         m_lineWidthPoints, m_lineCap});
}

int PdfImportConverter::PopGraphicsState()
{
    // With nothing saved, nothing changes and 0 is returned; callers loop on the 1 and 0 results.
    if (m_stateStack.empty()) return 0;
    const PdfSavedState s = m_stateStack.back();
    m_stateStack.pop_back();
    currentMatrix = s.matrix;
    savedLineType = s.lineType;
    savedColour = s.colour;
    savedStrokingColour = s.strokingColour;
    savedLineWidth = s.lineWidth;
    // A negative saved value (-1 when no document was attached) leaves the document's current
    // value in place.
    if (s.lineType >= 0) DocumentSetLineType(s.lineType);
    if (s.colour >= 0) DocumentSetColour(s.colour);
    if (s.lineWidth >= 0) DocumentSetLineWidth(s.lineWidth);
    if (s.strokingColour >= 0) m_strokingColour = s.strokingColour;
    m_lineWidthPoints = s.lineWidthPoints;
    m_lineCap = s.lineCap;
    return 1;
}
