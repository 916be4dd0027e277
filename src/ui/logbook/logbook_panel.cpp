/*
 * A dock that shows the logbook through FlightTableModel and FlightTableView, with a filter field,
 * a notice, action buttons and a status line. It opens the logbook itself; when opening fails or
 * the logbook is read-only, the editing actions go off and the notice says why. Outside changes
 * come through refresh, which marks stale_ and reloads only when the panel is visible and no title
 * is being typed; showEvent and the editor closing pick up a refresh that was held back. Renaming
 * and deleting go through rename and remove, which return a reason, empty on success. The
 * automation slots turn that reason into a bool, and the buttons show it through dialogs_.
 */
#include "ui/logbook/logbook_panel.h"

#include "recorder/logbook.h"
#include "ui/logbook/flight_table_model.h"
#include "ui/logbook/flight_table_view.h"
#include "ui/logbook/flight_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns as wide as their widest usual text; the title takes what is left.
void sizeColumns(QTableView& table) {
    // Each column gets the wider of its sample text and its header plus one average character,
    // then three average characters of padding. The header is read from table.model(), so the
    // model must already be set.
    const QFontMetrics metrics = table.fontMetrics();
    const int padding = 3 * metrics.averageCharWidth();
    auto fit = [&](int column, const QString& widest) {
        table.setColumnWidth(column, std::max(metrics.horizontalAdvance(widest),
                                              metrics.horizontalAdvance(table.model()->headerData(
                                                  column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                                  metrics.averageCharWidth()) +
                                         padding);
    };
    fit(FlightTableModel::Date, QStringLiteral("2088-08-28 18:58"));
    fit(FlightTableModel::Duration, QStringLiteral("888:88"));
    fit(FlightTableModel::Step, QStringLiteral("0.0008 s"));
    fit(FlightTableModel::Outcome, QStringLiteral("interrupted"));
    fit(FlightTableModel::Targets, QStringLiteral("888"));
    QHeaderView* header = table.horizontalHeader();
    // The pilot can drag every column except the title, which takes the space left over.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(FlightTableModel::Title, QHeaderView::Stretch);
    // Rows of one height: the view places ten thousand of them without
    // measuring any.
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are one and a half font heights tall.
    table.verticalHeader()->setDefaultSectionSize(metrics.height() + metrics.height() / 2);
    table.verticalHeader()->hide();
}

}  // namespace

LogbookPanel::LogbookPanel(const QString& logbookPath, ReplayRequest replay, FlightFiles files, QWidget* parent)
    : QDockWidget(QStringLiteral("Logbook"), parent), replay_(std::move(replay)), files_(std::move(files)) {
    setObjectName(QStringLiteral("logbook"));
    // Both file calls are required; the panel never checks them again.
    Q_ASSERT(files_.write && files_.read);
    dialogs_ = realLogbookDialogs(this);
    // On failure this returns null and fills openError_, which the notice shows below.
    logbook_ = rec::Logbook::open(logbookPath, &openError_);

    model_ = new FlightTableModel(logbook_.get(), this);
    // Writability is set once, here, from the state at opening.
    model_->setWritable(available() && !readOnly());
    // A refusal is shown to the pilot, and false makes the view keep the old title.
    model_->setRenamer([this](std::int64_t id, const QString& title) {
        const QString why = rename(id, title);
        if (!why.isEmpty()) dialogs_.tell(why);
        return why.isEmpty();
    });

    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("logbookFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter"));
    filter_->setAccessibleName(QStringLiteral("Filter flights"));
    filter_->setToolTip(QStringLiteral("Shows the flights whose title, outcome or date holds this text"));
    filter_->setClearButtonEnabled(true);

    table_ = new FlightTableView;
    table_->setObjectName(QStringLiteral("logbookTable"));
    table_->setAccessibleName(QStringLiteral("Flights"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click replays: the title is edited with F2 or Rename.
    table_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    // Must come after setModel, because sizeColumns reads the header texts from the model.
    sizeColumns(*table_);
    // Newest first, as the logbook is kept; the indicator is set before
    // sorting is switched on, which sorts by it.
    table_->horizontalHeader()->setSortIndicator(FlightTableModel::Date, Qt::DescendingOrder);
    table_->setSortingEnabled(true);

    auto button = [this](const char* name, const QString& caption, const QString& tip, void (LogbookPanel::*act)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, act);
        return b;
    };
    replayButton_ = button("logbookReplay", QStringLiteral("&Replay"), QStringLiteral("Fly the selected flight again as it was flown"),
                           &LogbookPanel::replaySelected);
    exportButton_ = button("logbookExport", QStringLiteral("&Export…"), QStringLiteral("Save the selected flight as a file to share"),
                           &LogbookPanel::exportSelected);
    importButton_ = button("logbookImport", QStringLiteral("&Import…"), QStringLiteral("Add a flight from a file to the logbook"),
                           &LogbookPanel::importChosen);
    renameButton_ = button("logbookRename", QStringLiteral("Re&name"), QStringLiteral("Edit the selected flight's title (F2)"),
                           &LogbookPanel::renameSelected);
    deleteButton_ = button("logbookDelete", QStringLiteral("&Delete"), QStringLiteral("Remove the selected flight from the logbook"),
                           &LogbookPanel::deleteSelected);
    // WidgetShortcut on the table means Delete acts only while the table has focus, so the key
    // still edits text in the filter field.
    auto* deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteKey, &QAction::triggered, this, &LogbookPanel::deleteSelected);
    table_->addAction(deleteKey);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {replayButton_, exportButton_, importButton_, renameButton_, deleteButton_})
        buttons->addWidget(b);
    buttons->addStretch(1);

    notice_ = new QLabel;
    notice_->setObjectName(QStringLiteral("logbookNotice"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("logbookStatus"));
    status_->setTextFormat(Qt::PlainText);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(filter_);
    layout->addWidget(notice_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    setWidget(content);

    // Every keystroke goes to setFilter, which resets the model unless the text is unchanged.
    connect(filter_, &QLineEdit::textChanged, model_, &FlightTableModel::setFilter);
    // A reset drops the rows the selection pointed at, so the buttons and the count are worked out
    // again here.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        updateActions();
        showCount();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LogbookPanel::updateActions);
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The clicked row is selected first, because replaySelected reads the id from the
        // selection.
        table_->selectRow(index.row());
        replaySelected();
    });
    // A refresh that came while a title was being typed waits for the editor.
    connect(table_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] {
                // The connection is queued, so the reload runs after the view has finished closing
                // the editor and editing() no longer holds it back.
                if (stale_ && isVisible()) reload();
            },
            Qt::QueuedConnection);

    // With no logbook the table and the filter are disabled, and the notice carries the open
    // error.
    if (!logbook_) {
        notice_->setText(QStringLiteral("The logbook could not be opened: %1").arg(openError_));
        table_->setEnabled(false);
        filter_->setEnabled(false);
    } else {
        notice_->setText(logbook_->notice());
    }
    // The notice line takes no space when there is nothing to say.
    notice_->setVisible(!notice_->text().isEmpty());
    updateActions();
}

LogbookPanel::~LogbookPanel() {
    // The table goes first, while the logbook it reads is still open: a
    // title being typed is dropped rather than stored by a half-gone panel.
    model_->setRenamer(nullptr);
    delete widget();
}

QTableView* LogbookPanel::table() const { return table_; }

// Focus goes to the table so that arrow keys, F2 and Delete act on it at once.
void LogbookPanel::open() {
    show();
    raise();
    table_->setFocus();
}

// stale_ is set first; only a reload that actually runs clears it. A hidden panel or an open
// editor therefore leaves the flag for showEvent or closeEditor to act on.
void LogbookPanel::refresh() {
    stale_ = true;
    if (isVisible()) reload();
}

// Picks up any refresh that came while the panel was hidden.
void LogbookPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (stale_) reload();
}

void LogbookPanel::reload() {
    // The editor would close under the pilot's fingers: the reload waits.
    if (table_->editing()) return;
    stale_ = false;
    // The selection is kept by id rather than by row, since a reload can move flights. select does
    // nothing when the flight is no longer among the fetched rows.
    const std::int64_t selected = selectedId();
    model_->reload();
    select(selected);
}

void LogbookPanel::setLiveFlight(std::int64_t id) {
    // The id is kept here as well, for flights() and whyNotLive.
    liveId_ = id;
    model_->setLiveFlight(id);
    updateActions();
}

// Having no logbook counts as read-only.
bool LogbookPanel::readOnly() const { return !logbook_ || logbook_->readOnly(); }

QString LogbookPanel::notice() const { return notice_->text(); }

// Lists every flight whatever the filter, fetching the whole count as one page. The stable sort by
// id, largest first, turns ids 3, 9, 5 into 9, 5, 3.
QVariantList LogbookPanel::flights() const {
    QVariantList out;
    if (!logbook_) return out;
    const rec::FlightQuery all;
    const int count = logbook_->count(all);
    if (count == 0) return out;
    QList<rec::FlightInfo> list = logbook_->page(all, 0, count);
    // Newest in the logbook first: an imported flight is the newest there,
    // whenever it was flown.
    std::stable_sort(list.begin(), list.end(),
                     [](const rec::FlightInfo& a, const rec::FlightInfo& b) { return a.id > b.id; });
    out.reserve(list.size());
    for (const rec::FlightInfo& flight : list) out << logbook::flightMap(flight, flight.id == liveId_);
    return out;
}

bool LogbookPanel::replay(int id) {
    // The id is checked against the logbook before the window is asked. The result is false when
    // there is no logbook, no callback or no such flight.
    if (!logbook_ || !replay_ || !logbook_->info(id)) return false;
    return replay_(id);
}

// Same checks as the Rename button, but the reason is dropped rather than shown.
bool LogbookPanel::renameFlight(int id, const QString& title) { return rename(id, title).isEmpty(); }

bool LogbookPanel::deleteFlight(int id) { return remove(id).isEmpty(); }

// With no logbook, the reason is the open error that the constructor put in the notice. With a
// read-only logbook, it is the logbook's own notice.
QString LogbookPanel::whyNotWritable() const {
    if (!logbook_) return notice_->text();
    if (logbook_->readOnly()) return logbook_->notice();
    return {};
}

// Id 0 is never live, so "no selection" is not refused here.
QString LogbookPanel::whyNotLive(std::int64_t id) const {
    if (id != 0 && id == liveId_)
        return QStringLiteral("This flight is still being flown: it can be renamed, exported or deleted once it "
                              "has ended.");
    return {};
}

// The checks run in this order: writable, not live, a non-blank title, then the logbook. "  Loop
// " is stored as "Loop", and "   " is refused. On success the row is updated in place rather than
// reloaded.
QString LogbookPanel::rename(std::int64_t id, const QString& title) {
    if (QString why = whyNotWritable(); !why.isEmpty()) return why;
    if (QString why = whyNotLive(id); !why.isEmpty()) return why;
    const std::optional<QString> kept = logbook::renamedTitle(title);
    if (!kept) return QStringLiteral("A flight needs a title: the old one is kept.");
    QString error;
    if (!logbook_->rename(id, *kept, &error)) return QStringLiteral("The flight could not be renamed: %1").arg(error);
    model_->setTitle(id, *kept);
    return {};
}

QString LogbookPanel::remove(std::int64_t id) {
    if (QString why = whyNotWritable(); !why.isEmpty()) return why;
    if (QString why = whyNotLive(id); !why.isEmpty()) return why;
    QString error;
    // On success the rows shift, so the table is refreshed, or marked stale if it cannot reload
    // now.
    if (!logbook_->remove(id, &error)) return QStringLiteral("The flight could not be deleted: %1").arg(error);
    refresh();
    return {};
}

void LogbookPanel::replaySelected() {
    const std::int64_t id = selectedId();
    // With no selection nothing happens and no message is shown.
    if (id == 0) return;
    // The window says why when it can; the panel notes that nothing started.
    if (!replay(int(id))) status_->setText(QStringLiteral("The flight could not be replayed."));
}

void LogbookPanel::renameSelected() {
    const int row = model_->rowOf(selectedId());
    if (row < 0) return;
    const QModelIndex title = model_->index(row, FlightTableModel::Title);
    table_->setFocus();
    table_->scrollTo(title);
    // Does nothing when flags refuse editing. A committed edit goes through setData to the
    // renamer.
    table_->edit(title);
}

void LogbookPanel::deleteSelected() {
    const std::int64_t id = selectedId();
    // Checking the button lets the Delete key obey the same rules as the button: read-only, live
    // and no selection.
    if (id == 0 || !deleteButton_->isEnabled()) return;
    if (!dialogs_.confirm(QStringLiteral("Delete the flight \"%1\" from the logbook? This cannot be undone.")
                              .arg(selectedTitle())))
        return;
    if (const QString why = remove(id); !why.isEmpty()) dialogs_.tell(why);
}

std::int64_t LogbookPanel::selectedId() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // Selection is single, so the first selected row is the only one.
    return rows.isEmpty() ? 0 : model_->idAt(rows.front().row());
}

QString LogbookPanel::selectedTitle() const {
    const int row = model_->rowOf(selectedId());
    return row < 0 ? QString() : model_->index(row, FlightTableModel::Title).data().toString();
}

void LogbookPanel::select(std::int64_t id) {
    const int row = model_->rowOf(id);
    if (row < 0) return;
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, FlightTableModel::Title));
}

// Replay needs only a selection, so the live flight can be replayed. Import needs only a writable
// logbook. Export also refuses the live flight, and Rename and Delete refuse it as well as needing
// a writable logbook.
void LogbookPanel::updateActions() {
    const std::int64_t id = selectedId();
    const bool writable = available() && !readOnly();
    const bool live = id != 0 && id == liveId_;
    replayButton_->setEnabled(id != 0);
    exportButton_->setEnabled(id != 0 && !live);
    importButton_->setEnabled(writable);
    renameButton_->setEnabled(id != 0 && writable && !live);
    deleteButton_->setEnabled(id != 0 && writable && !live);
}

void LogbookPanel::showCount() {
    if (!logbook_) return;
    const int matching = model_->matching();
    if (model_->query().filter.isEmpty()) {
        status_->setText(matching == 1 ? QStringLiteral("1 flight") : QStringLiteral("%1 flights").arg(matching));
        return;
    }
    // A filtered view asks the logbook for its full count as well, giving for example "3 of 120
    // flights match".
    const int all = logbook_->count(rec::FlightQuery{});
    status_->setText(QStringLiteral("%1 of %2 flights match").arg(matching).arg(all));
}
