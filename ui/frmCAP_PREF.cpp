#include "ui/frmCAP_PREF.h"

#include "ui/CommandButton.h"
#include "ui/FatalError.h"
#include "ui/LayoutFonts.h"
#include "ui/PictureBox.h"
#include "ui/ResultList.h"
#include "ui/Twips.h"
#include "ui/WholeCharacters.h"
#include "ui/accessibility/AccessibleWindow.h"

#include "resources/CompiledPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include <initializer_list>
#include <utility>

namespace {

using ui::twipsRect;

constexpr qreal kSmallPoints = 8.25;
constexpr qreal kLargePoints = 9.75;

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kDarkBlue(0x00, 0x00, 0x40);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kCyan(0x00, 0xFF, 0xFF);

QFont makeFont(const QStringList& families, qreal points, bool bold = false, bool italic = false)
{
    QFont result;
    result.setFamilies(families);
    result.setPointSizeF(points);
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

void setColours(QWidget* widget, QPalette::ColorRole backRole, const QColor& back, QPalette::ColorRole foreRole,
                const QColor& fore)
{
    QPalette palette = widget->palette();
    palette.setColor(backRole, back);
    palette.setColor(foreRole, fore);
    widget->setPalette(palette);
}

// A label with an opaque background; text, if any, wraps from the top left.
QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QColor& back,
                  const QString& caption = {}, const QColor& fore = kBlack)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    setColours(label, QPalette::Window, back, QPalette::WindowText, fore);
    return label;
}

QLineEdit* makeField(QWidget* parent, const QString& name, const QRect& geometry, const QColor& back,
                     const QColor& fore)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setMaxLength(255);
    field->setValidator(new ui::WholeCharacters(field));
    setColours(field, QPalette::Base, back, QPalette::Text, fore);
    return field;
}

CommandButton* makeButton(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption)
{
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

PictureBox* makePicture(QWidget* parent, const QString& name, const QRect& geometry, const QImage& picture,
                        const QColor& back, bool sunken)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setPicture(QPixmap::fromImage(picture));
    box->setBackgroundColour(back);
    box->setSunkenBorder(sunken);
    return box;
}

} // namespace

frmCAP_PREF::frmCAP_PREF(QWidget* parent)
    : QWidget(parent)
{
    createControls();
    bindEvents();
}

frmCAP_PREF::~frmCAP_PREF() = default;

void frmCAP_PREF::createControls()
{
    // Before any control exists: a screen reader's bridge may ask for a
    // control's accessible view as soon as the control is made.
    ui::installAccessibleFactory();
    setObjectName(QStringLiteral("frmCAP_PREF"));
    setWindowTitle(QStringLiteral("tarvosil 2"));
    // From pixels, not from a file name: a file name makes Qt look for icon
    // engine and image plugins.
    setWindowIcon(QIcon(QPixmap::fromImage(pictures::emblem())));
    // A fixed frame with minimise and close, and no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::twipsToPixels(6660), ui::twipsToPixels(3435));
    setFont(makeFont(ui::layoutFonts::sansSerif(), kSmallPoints));
    m_background = QPixmap::fromImage(pictures::background());

    createLabels();
    createUpperLayer();
    stackControls();
    chainTabOrder();
    ui::makeAccessible(*this);
}

void frmCAP_PREF::createLabels()
{
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(360, 2160, 6015, 855));
    // Plain text, so that a detail line's " <CAPOLUOGO> " shows as written.
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setWordWrap(true);
    Label3->setAutoFillBackground(false);
    QPalette green = Label3->palette();
    green.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    Label3->setPalette(green);
    Label3->setFont(makeFont(ui::layoutFonts::serif(), kLargePoints));
    // The mouse selects in the detail line, and Ctrl+C in the field the user
    // typed in copies it. The label never takes the focus: coming back to a
    // field would be a new visit, which clears the window. Nor does it offer
    // a menu: the window has none.
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label3->setFocusPolicy(Qt::NoFocus);
    Label3->setContextMenuPolicy(Qt::NoContextMenu);

    Label2[0] = makeLabel(this, QStringLiteral("Label2(0)"), twipsRect(240, 1920, 6255, 1215), kBlack);
    Label2[4] = makeLabel(this, QStringLiteral("Label2(4)"), twipsRect(240, 3120, 3015, 135), kTeal);
    Labelpref[0] = makeLabel(this, QStringLiteral("Labelpref(0)"), twipsRect(720, 120, 5775, 135), kDarkBlue);
    Labelpref[25] = makeLabel(this, QStringLiteral("Labelpref(25)"), twipsRect(1800, 1080, 4575, 255),
                              QColor(0x00, 0xC0, 0x00), QStringLiteral("Prefisso"));
    Labelpref[20] = makeLabel(this, QStringLiteral("Labelpref(20)"), twipsRect(1800, 720, 4575, 255),
                              QColor(0xC0, 0xC0, 0x00), QStringLiteral("CAP"));
    Labelpref[1] = makeLabel(this, QStringLiteral("Labelpref(1)"), twipsRect(1800, 360, 4575, 255),
                             QColor(0x00, 0xC0, 0xC0), QStringLiteral("Comune"));
    for (const int index : {1, 20, 25})
        Labelpref[index]->setFont(makeFont(ui::layoutFonts::sansSerif(), kSmallPoints, true));
    Labelpref[6] = makeLabel(this, QStringLiteral("Labelpref(6)"), twipsRect(120, 1680, 6495, 315), kTeal,
                             QStringLiteral("   Risultati"), kCyan);
    Labelpref[6]->setFont(makeFont(ui::layoutFonts::sansSerif(), kLargePoints, true, true));
    Labelpref[3] = makeLabel(this, QStringLiteral("Labelpref(3)"), twipsRect(720, 1440, 5775, 135), kDarkBlue);
    Labelpref[4] = makeLabel(this, QStringLiteral("Labelpref(4)"), twipsRect(720, 240, 975, 1335), kDarkBlue);
    Label2[3] = makeLabel(this, QStringLiteral("Label2(3)"), twipsRect(120, 720, 255, 2535), kTeal);
    Label2[1] = makeLabel(this, QStringLiteral("Label2(1)"), twipsRect(5640, 240, 855, 1335), kDarkBlue);
    Label2[2] = makeLabel(this, QStringLiteral("Label2(2)"), twipsRect(6240, 1800, 375, 1455), kTeal);
    Label2[5] = makeLabel(this, QStringLiteral("Label2(5)"), twipsRect(3240, 3120, 3015, 255), kBlack);
}

void frmCAP_PREF::createUpperLayer()
{
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(360, 2160, 6015, 855));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setFocusPolicy(Qt::StrongFocus);
    Text1->setTabChangesFocus(true);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Between words, and inside a word only when it is longer than a line
    // (a long input quoted in a message).
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColours(Text1, QPalette::Base, kBlack, QPalette::Text, kCyan);
    Text1->setFont(makeFont(ui::layoutFonts::sansSerif(), kLargePoints));
    Text1->hide();

    Combo1 = new ResultList(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twipsRect(1440, 1680, 3495, 315));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: completing it from the list would change the
    // identifier that DETTAGLI reads.
    Combo1->setCompleter(nullptr);
    setColours(Combo1, QPalette::Base, kTeal, QPalette::Text, kCyan);

    Command7 = makeButton(this, QStringLiteral("Command7"), twipsRect(3360, 3120, 615, 255), QStringLiteral("Azzera"));
    Command3 = makeButton(this, QStringLiteral("Command3"), twipsRect(5040, 360, 1215, 255), QStringLiteral("RICERCA"));
    txtfields[1] = makeField(this, QStringLiteral("txtfields(1)"), twipsRect(2640, 360, 2295, 315),
                             QColor(0xC0, 0xFF, 0xFF), QColor(0x80, 0x00, 0x80));
    Command6
        = makeButton(this, QStringLiteral("Command6"), twipsRect(5040, 1720, 1215, 255), QStringLiteral("DETTAGLI"));
    txtfields[3] = makeField(this, QStringLiteral("txtfields(3)"), twipsRect(2640, 1080, 2295, 285),
                             QColor(0xC0, 0xFF, 0xC0), QColor(0x00, 0x40, 0x00));
    Commandesci
        = makeButton(this, QStringLiteral("Commandesci"), twipsRect(5520, 3120, 615, 255), QStringLiteral("Esci"));
    Command5
        = makeButton(this, QStringLiteral("Command5"), twipsRect(5040, 1080, 1215, 255), QStringLiteral("RICERCA"));
    Command4 = makeButton(this, QStringLiteral("Command4"), twipsRect(5040, 720, 1215, 255), QStringLiteral("RICERCA"));
    Command2 = makeButton(this, QStringLiteral("Command2"), twipsRect(4800, 3120, 615, 255), QStringLiteral("Aiuto"));
    Command1 = makeButton(this, QStringLiteral("Command1"), twipsRect(4080, 3120, 615, 255), QStringLiteral("About"));

    // The lamps' background is the desktop's window colour (Base in Qt's terms);
    // the pictures cover it entirely.
    const QColor windowColour = QApplication::palette().color(QPalette::Base);
    Picture2 = makePicture(this, QStringLiteral("Picture2"), twipsRect(720, 1080, 855, 375), pictures::lampGreen(),
                           windowColour, true);
    Picture1 = makePicture(this, QStringLiteral("Picture1"), twipsRect(720, 1080, 855, 375), pictures::lampRed(),
                           windowColour, true);
    txtfields[2] = makeField(this, QStringLiteral("txtfields(2)"), twipsRect(2640, 720, 2295, 285),
                             QColor(0xFF, 0xFF, 0xC0), QColor(0x80, 0x00, 0x80));

    // The logo sits in the dark block at the top left, clear of the caption
    // bars (from 1800) and of the lamp (from 1080 down).
    Picture5
        = makePicture(this, QStringLiteral("Picture5"), twipsRect(120, 240, 1365, 615), pictures::logo(), kTeal, false);
    Picture5->setToolTip(QStringLiteral("tarvosil 2"));
}

void frmCAP_PREF::stackControls()
{
    // Front to back: every text box, the list, button and picture above every
    // label; within each layer the order of the layout.
    const std::initializer_list<QWidget*> frontToBack{
        Text1,        Combo1,       Command7,  Command3,     txtfields[1],  Command6,      txtfields[3], Commandesci,
        Command5,     Command4,     Command2,  Command1,     Picture2,      Picture1,      txtfields[2], Picture5,
        Label3,       Label2[0],    Label2[4], Labelpref[0], Labelpref[25], Labelpref[20], Labelpref[1], Labelpref[6],
        Labelpref[3], Labelpref[4], Label2[3], Label2[1],    Label2[2],     Label2[5]};
    for (auto widget = std::rbegin(frontToBack); widget != std::rend(frontToBack); ++widget)
        (*widget)->raise();
}

void frmCAP_PREF::chainTabOrder()
{
    const std::initializer_list<QWidget*> cycle{txtfields[1], Picture1,    Picture2,     Command1, Command2, Command4,
                                                Command5,     Commandesci, txtfields[3], Combo1,   Command6, Command3,
                                                txtfields[2], Picture5,    Command7,     Text1};
    for (auto widget = cycle.begin(); std::next(widget) != cycle.end(); ++widget)
        setTabOrder(*widget, *std::next(widget));
}

std::int16_t frmCAP_PREF::fieldIndex(const QObject* object) const
{
    for (std::int16_t index = 1; index <= 3; ++index) {
        if (object == txtfields[index])
            return index;
    }
    return 0;
}

void frmCAP_PREF::setVisible(bool visible)
{
    const bool firstShow = visible && !m_loaded;
    if (firstShow) {
        m_loaded = true;
        Form_Load();
        m_centring = true;
        centreOnScreen();
    }
    QWidget::setVisible(visible);
    if (firstShow)
        showFirstView();
}

void frmCAP_PREF::showFirstView()
{
    // The first view must not wait for the window to be activated: where
    // nothing activates a new window, the focus event of the comune field
    // would come only with the first click. Its visit is made here, once; the
    // activation that may follow returns the focus to the field and clears
    // nothing more.
    txtfields[1]->setFocus(Qt::OtherFocusReason);
    if (txtfields[1]->hasFocus())
        return; // the field's focus handler has cleared the window
    ui::guarded([this] { txtFields_GotFocus(1); });
    m_deactivatedField = 1;
}

void frmCAP_PREF::centreOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Before the desktop has framed the window its frame is the client area;
    // once the frame is known the window is placed again, frame included.
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(pos() + area.center() - frame.center());
}

void frmCAP_PREF::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager has put its frame round the window: centre the whole.
    if (m_centring && frameGeometry().size() != size()) {
        m_centring = false;
        centreOnScreen();
    }
}

void frmCAP_PREF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    painter.drawPixmap(0, 0, m_background);
}
