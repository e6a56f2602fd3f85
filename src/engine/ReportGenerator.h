#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <QString>
#include <QStringList>

#include "engine/PageContent.h"
#include "engine/PageLayout.h"
#include "engine/Printable.h"

class TQuickRep;
class TQRBand;
class TQRGroup;
class TQREvaluator;

// One print run of a report: walks the dataset, fires the events in order, lays the bands out
// page by page and hands finished sheets to the page store.
class TReportGenerator : private TPrintContext {
public:
    explicit TReportGenerator(TQuickRep& report);
    ~TReportGenerator() override;

    // Raises on failure (an unknown field, a bad expression, ...); false when before-print
    // cancelled the run.
    bool run();
    // Problems that did not stop the run, one a line.
    QString problems() const;

private:
    enum class Mode { Flow, Fixed };
    enum class DetailResult { Printed, Vetoed, SteppedBack };
    struct Group {
        TQRGroup* band = nullptr;
        std::unique_ptr<TQREvaluator> evaluator;
        std::string value;
    };

    TDataSetLike* dataSet(const QString& name) const override;
    QString evaluate(const QString& expression) override;
    void reportProblem(const QString& message) override;

    void collectBands();
    void prepareGroups();
    void runRecords();
    int changedGroupLevel();
    void openGroups(int from);
    void closeGroups(int from);
    DetailResult printDetail();
    void startPage();
    void emitBackground();
    void endPage(bool last);
    void newPage(bool recordPending);
    void flushSheet();
    void printAttached();
    void takeLineFromAttached();
    bool printBand(TQRBand* band, Mode mode);
    void makeRoomFor(TQRBand* band, double taken);
    void placeFlowing(TQRBand* band, std::vector<TPageItem>& items, double height, double taken);
    double measuredHeight(TQRBand* band);
    double keptHeight(TQRBand* band);
    TQRBand* keptChild(TQRBand* band, bool wholeChain) const;
    bool opensRecord(TQRBand* band) const;
    void printPageFooters();
    double printPageFooter(TQRBand* band, double y);
    std::vector<TPageItem> prepareItems(TQRBand* band);
    void emitItems(std::vector<TPageItem>& items, double y);
    double reserve(double takenByLine = 0) const;
    double attachedRoom(double takenByLine) const;
    double chainHeight(TQRBand* band) const;
    bool isSpecial(TQRBand* band) const;

    TQuickRep& report_;
    TDataSetLike* data_ = nullptr;
    THalfPageMap map_;
    TPageSpace space_;
    TPageContent sheet_;
    bool sheetOpen_ = false;
    double leftDots_ = 0;
    double topDots_ = 0;
    double bottomDots_ = 0;
    int detailsOnPage_ = 0;
    int offeredOnPage_ = 0;  // detail records printed or vetoed in place on the page
    bool flowOnPage_ = false;  // a flowing band (not one that opens every page) is placed
    bool attachedDone_ = true;
    // The attached band's height when the run started; it starts every page at it again and
    // gets it back when the run ends.
    TQRBand* attached_ = nullptr;
    int attachedDesignHeight_ = 0;
    std::vector<TQRBand*> titles_, pageHeaders_, columnHeaders_, summaries_, pageFooters_;
    TQRBand* detail_ = nullptr;
    std::vector<Group> groups_;
    std::map<QString, std::unique_ptr<TQREvaluator>> expressions_;
    QStringList problems_;
    int problemsLeftOut_ = 0;
};
