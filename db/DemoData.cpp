#include "db/DemoData.h"

#include "db/Database.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace vyk::db {

namespace {

// A small linear congruential generator: the demo must not depend on the library's engines.
class Lcg {
public:
    explicit Lcg(unsigned seed) : state_(seed) {}
    int next(int bound)
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<unsigned>(bound));
    }

private:
    unsigned state_;
};

std::string pad(int n, int width)
{
    std::string s = std::to_string(n);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// Dates of the demo: days from 2026-01-05, written yyyymmdd (months of 28 days keep it simple
// and valid).
std::string demoDate(int day)
{
    const int year = 2026 + day / 336;
    const int month = 1 + (day / 28) % 12;
    const int dom = 1 + day % 28;
    return std::to_string(year) + pad(month, 2) + pad(dom, 2);
}

void insert(Database& db, const std::string& table, const std::vector<Variant>& values)
{
    std::string marks;
    for (std::size_t i = 0; i < values.size(); ++i)
        marks += i ? ", ?" : "?";
    db.exec("INSERT INTO $$" + table + " VALUES (" + marks + ")", values);
}

const std::vector<std::string>& allTables()
{
    static const std::vector<std::string> tables = {
        "CMSML", "ADMSI", "ADMMF", "ADMMB", "ADMDP", "ADMMG", "CMSMQ", "CMSMT", "CMSMS", "WARRANT",
        "GENES", "PURMA", "MOCTH", "MOCTI", "MOCCC", "MOCCD", "MOCTJ", "ADMTA", "ADMMQ", "KQSMC",
        "KQSTP", "ADMFL", "ADMUD", "ADMUE", "ADMPH"};
    return tables;
}

void companyAndSystem(Database& db)
{
    insert(db, "CMSML", {"DEMO", "华东精密机械股份有限公司", "上海市浦东新区张江路 1088 号", "021-58881234",
                         "021-58881235", "913100007777", "East China Precision Machinery Co., Ltd."});
    const std::vector<std::array<const char*, 3>> sys = {
        {"Sys001", "1", "日期格式"},          {"Sys002", "/", "日期分隔符"},
        {"Sys026", "1", "民国年格式可用"},    {"Sys032", "N", "打印签核图片"},
        {"Sys042", "Y", "启用传真/E-Mail"},   {"Sys060", "Y", "启用工作流签核"},
        {"Sys174", "N", "工作流经由 Web 服务"}, {"VYK002", "华东精密机械股份有限公司", "公司简称"},
        {"SYS007", "", "商品分类一"},         {"SYS010", "", "商品分类四"}};
    for (const auto& s : sys)
        insert(db, "ADMSI", {s[0], s[1], s[2]});
}

void usersAndPrograms(Database& db)
{
    insert(db, "ADMMF", {"DS", "系统管理员", "01", "ADMIN", "admin@demo.example", "Y"});
    insert(db, "ADMMF", {"U001", "王小明", "02", "PUR", "wangxm@demo.example", "N"});
    insert(db, "ADMMF", {"U002", "李美华", "02", "PUR", "limh@demo.example", "N"});
    insert(db, "ADMMF", {"U003", "张志强", "03", "QC", "zhangzq@demo.example", "N"});
    // The restricted user: no design or format deletion, sees two suppliers only.
    insert(db, "ADMDP", {"U003", "TARN52", "MOCTJ.TJ001 IN ('S0001','S0002')", "U003,N,N,YNNYYYYY,,", "", "",
                         "Y", "PURMA PURMA.MA001 IN ('S0001','S0002')"});
    const std::vector<std::array<const char*, 4>> programs = {
        {"TARN52", "委外验退件退回单", "N", "Outsourced Inspection Return Slip"},
        {"MOCI05", "委外进货单建立作业", "N", "Outsourced Receipt Entry"},
        {"MOCI09", "委外验退单建立作业", "Y", "Outsourced Inspection Return Entry"},
        {"MOCI11", "委外到货单建立作业", "N", "Outsourced Arrival Entry"}};
    for (const auto& p : programs)
        insert(db, "ADMMB", {p[0], p[1], "MOC", "R", "", p[2], "1.4.1.0", "N", p[3]});
}

void documentKinds(Database& db)
{
    const std::vector<std::array<const char*, 4>> kinds = {
        {"5901", "委外进货单", "59", "委外验退件退回单"}, {"5902", "委外进货单(外币)", "59", "委外验退件退回单"},
        {"D201", "委外进货单(直送)", "D2", "委外验退件退回单"}, {"D301", "委外进货单(免验)", "D3", "委外验退件退回单"},
        {"5D01", "委外到货单", "5D", "委外到货验退单"},   {"5D02", "委外到货单(急件)", "5D", "委外到货验退单"}};
    for (const auto& k : kinds)
        insert(db, "CMSMQ", {k[0], k[1], k[2], "N01", "Y", "S01", "Y", "N", "Y", "<New>", "Y", k[3], "Y"});
    insert(db, "CMSMT", {"TARN52", "N01", "Y", "N", "N", "Y", "", "S01", "Y", 1, "", "A4", "P", "<New>"});
    insert(db, "CMSMS", {"1", "N01", "标准备注", "1. 验退物料请于三日内补货。", "2. 如有疑问请联系采购部。",
                         "3. 本单一式三联。"});
    insert(db, "CMSMS", {"1", "N02", "简短备注", "请尽速处理。", "", ""});
    insert(db, "CMSMS", {"2", "S01", "三级签核", "核准：", "审核：", "制单："});
    insert(db, "CMSMS", {"2", "WFNAWK", "工作流签核", "", "", ""});
}

struct Supplier {
    const char* code;
    const char* shortName;
    const char* name;
    const char* fax;
    const char* mail;
};

const std::vector<Supplier>& suppliers()
{
    static const std::vector<Supplier> list = {
        {"S0001", "恒达电镀", "苏州恒达电镀有限公司", "0512-66881001", "service@hengda.example"},
        {"S0002", "金鑫热处理", "昆山金鑫热处理厂", "0512-57792002", "qc@jinxin.example"},
        {"S0003", "宏远喷涂", "无锡宏远喷涂加工有限公司", "0510-85513003", "sales@hongyuan.example"},
        {"S0004", "精诚机加", "常州精诚机械加工厂", "0519-86664004", "jingcheng@mach.example"},
        {"S0005", "华美包装", "嘉兴华美包装材料有限公司", "0573-82215005", "order@huamei.example"},
        {"S0006", "永固五金", "宁波永固五金制品有限公司", "0574-87736006", "yonggu@hw.example"},
        {"S0007", "新光注塑", "南通新光注塑有限公司", "", "xinguang@plastic.example"},
        {"S0008", "东升焊接", "扬州东升焊接加工部", "0514-87657008", ""}};
    return list;
}

const std::vector<std::array<const char*, 3>>& items()
{
    static const std::vector<std::array<const char*, 3>> list = {
        {"A1001-01", "传动轴", "Φ25×320 45#钢"},  {"A1002-03", "齿轮箱盖", "HT200 铸件"},
        {"B2001-02", "轴承座", "QT450 球铁"},     {"B2010-01", "连接法兰", "DN50 PN16"},
        {"C3005-07", "导轨滑块", "HGH20CA"},      {"C3100-02", "防护罩", "1.5mm 冷板 喷塑"},
        {"D4002-01", "电机支架", "Q235 焊接件"},  {"D4050-09", "调整垫片", "0.5mm 不锈钢"}};
    return list;
}

void suppliersAndWorkflow(Database& db)
{
    for (const Supplier& s : suppliers())
        insert(db, "PURMA", {s.code, s.shortName, s.name, "陈经理", "", "", "", "0512-6000" + std::string(s.code + 3),
                             std::string("江苏省") + s.shortName + "工业园", s.fax, s.mail});
    insert(db, "ADMMQ", {"WF01", "5901", "委外进货验退签核流程"});
    insert(db, "ADMMQ", {"WF01", "5902", "委外进货验退签核流程"});
    insert(db, "KQSMC", {"WF01", "5901", "委外进货验退签核流程(Web)"});
}

// Every message the option forms and the report show, in Chinese and in English (MG004, for an
// English user interface).
void messages(Database& db)
{
    const std::vector<std::array<const char*, 4>> list = {
        {"E", "000001", "输入的资料错误：%s", "The data entered are wrong: %s"},
        {"E", "000003", "[%s] 不可空白！", "[%s] must not be blank!"},
        {"E", "000005", "日期格式错误，请重新输入！", "The date is not valid, please enter it again!"},
        {"E", "000006", "无法连接应用服务器，请检查网络与服务器设置！",
         "Cannot connect to the application server, please check the network and the server settings!"},
        {"E", "000015", "无法读取注册表设置，请重新安装客户端！",
         "Cannot read the registry settings, please install the client again!"},
        {"E", "000016", "客户端设置文件中没有指定服务器！", "The client profile names no server!"},
        {"E", "000025", "读取资料失败，服务器 %s 端口 %s 无响应！",
         "Reading the data failed: server %s, port %s does not answer!"},
        {"E", "000030", "条件数组生成错误：%s", "The condition array could not be built: %s"},
        {"E", "000036", "报表程序与窗体名称不符！", "The report program does not match the form name!"},
        {"E", "000037", "必须输入的条件不可空白！", "Required conditions must not be blank!"},
        {"E", "000038", "宿主程序没有传入第四个参数！", "The host program passed no fourth parameter!"},
        {"E", "100007", "单据性质不存在或不属于本作业！",
         "The document type does not exist or does not belong to this program!"},
        {"E", "100319", "凭证格式名称长度不可大于 20！", "A layout name may not be longer than 20!"},
        {"I", "000003", "本报表没有可用的条件！", "This report has no conditions to use!"},
        {"I", "000008", "资料不存在", "The data do not exist"},
        {"I", "000011", "打印日期", "Print date"},
        {"I", "000012", "纸张：%s\r长度：%s\r宽度：%s\r单位：%s", "Paper: %s\rLength: %s\rWidth: %s\rUnit: %s"},
        {"R", "100235", "备注代号", "Footer code"},
        {"R", "100236", "签核代号", "Sign-off code"},
        {"R", "200235", "载入条件方案失败！", "The condition scheme could not be loaded!"},
        {"W", "000002", "%s 的数组上限应为 %s，实际为 %s！", "The array of %s should end at %s, but ends at %s!"},
        {"W", "000003", "%s 共 %s 项，第 %s 项没有值！", "%s has %s items; item %s has no value!"},
        {"W", "000004", "%s 不存在！", "%s does not exist!"},
        {"W", "000006", "没有符合条件的资料！", "No data match the conditions!"},
        {"W", "000014", "预设条件指定的组件 %s 不存在或不适用！",
         "The component %s named by the preset conditions does not exist or does not fit!"}};
    for (const auto& m : list)
        insert(db, "ADMMG", {m[0], m[1], m[2], m[3]});
}

// Common phrases for remarks: the shared list and two of the user DS's own.
void phrases(Database& db)
{
    const std::vector<std::array<const char*, 2>> list = {
        {"", "品质不良，退回重工"}, {"", "规格不符，整批退回"}, {"", "数量短缺，补足后再送"},
        {"", "包装破损，请改善包装"}, {"DS", "急件，请优先处理"}, {"DS", "退回品请于三日内取回"}};
    for (std::size_t i = 0; i < list.size(); ++i)
        insert(db, "ADMPH", {list[i][0], static_cast<int>(i + 1), list[i][1]});
}

// Three approval steps of the workflow product for one voucher (form type and sheet number are
// the slip's group key values: supplier code and return date).
void signOffHistory(Database& db, const std::string& formType, const std::string& sheet)
{
    const std::array<std::array<const char*, 4>, 3> steps = {{{"U002", "李美华", "品管主管", "同意退回"},
                                                              {"U001", "王小明", "采购经理", "同意"},
                                                              {"DS", "系统管理员", "厂长", "核准"}}};
    for (int k = 0; k < 3; ++k) {
        const auto& st = steps[static_cast<std::size_t>(k)];
        const std::string time = sheet.substr(0, 4) + "/" + sheet.substr(4, 2) + "/" + sheet.substr(6, 2) + " 1"
                                 + std::to_string(k) + ":30:00";
        insert(db, "KQSTP", {formType, sheet, "", "", k + 1, "1", "1", std::to_string(k + 1), "签核", time, time,
                             "Y", st[0], st[1], st[0], st[1], "D0" + std::to_string(k + 1), st[2], st[3]});
    }
}

// One slip groups the returns of one supplier on one date; each return line points at a
// receipt line (or, for the last kinds, an arrival line). Every seventh receipt has no lines,
// so its returns show the outer join's empty columns.
void documents(Database& db, const DemoSize& size)
{
    Lcg rng(52u);
    const auto& sup = suppliers();
    const auto& goods = items();
    const std::array<const char*, 4> receiptKinds = {"5901", "5902", "D201", "D301"};
    const std::array<const char*, 3> users = {"DS", "U001", "U002"};
    for (int v = 0; v < size.vouchers; ++v) {
        const Supplier& s = sup[static_cast<std::size_t>(v) % sup.size()];
        const bool arrival = v % 5 == 4;
        const char* kind = arrival ? (v % 2 ? "5D01" : "5D02") : receiptKinds[static_cast<std::size_t>(v) % 4];
        const std::string number = demoDate(v * 2).substr(2) + pad(v + 1, 5);
        const std::string docDate = demoDate(v * 2);
        const std::string returnDate = demoDate(v * 2 + 1 + rng.next(3));
        const char* creator = users[static_cast<std::size_t>(rng.next(3))];
        const int lineCount = size.lines > 0 ? 1 + rng.next(size.lines) : 0;
        const bool withoutLines = v % 7 == 6;
        if (arrival)
            insert(db, "MOCCC", {kind, number, docDate, docDate, s.code, "到货检验", creator, "DEMO", docDate});
        else
            insert(db, "MOCTH", {kind, number, docDate, docDate, s.code, "QC", "送货单 " + pad(8000 + v, 6), creator,
                                 "DEMO", docDate});
        for (int l = 0; l < lineCount; ++l) {
            const auto& g = goods[static_cast<std::size_t>(rng.next(static_cast<int>(goods.size())))];
            const std::string seq = pad(l + 1, 4);
            const double qty = 10.0 * (1 + rng.next(50));
            rng.next(9900);  // once a unit price; still drawn so that the later data stay as they were
            if (!withoutLines) {
                if (arrival)
                    insert(db, "MOCCD", {kind, number, seq, g[0], g[1], g[2], "PCS", qty, "W01", qty / 10, "箱"});
                else
                    insert(db, "MOCTI", {kind, number, seq, g[0], g[1], g[2], qty, "PCS", "W01", qty / 10, docDate, "箱"});
            }
            const double back = 1.0 + rng.next(static_cast<int>(qty / 2));
            static const std::array<const char*, 4> reasons = {"尺寸超差", "表面划伤", "镀层不良", "硬度不足"};
            insert(db, "MOCTJ", {s.code, kind, number, seq, returnDate, back,
                                 reasons[static_cast<std::size_t>(rng.next(4))], "请于三日内返工后重新送检", 0, "",
                                 creator, "DEMO", "QC", returnDate, "", "", "", "", "", "", 0.0, 0.0, 0.0, 0.0,
                                 0.0, 0.0});
        }
        if (v < 3)
            signOffHistory(db, s.code, returnDate);
    }
}

}  // namespace

void generateDemo(Database& db, const DemoSize& size)
{
    db.begin();
    try {
        for (const std::string& t : allTables())
            db.exec("DELETE FROM $$" + t);
        companyAndSystem(db);
        usersAndPrograms(db);
        documentKinds(db);
        suppliersAndWorkflow(db);
        messages(db);
        phrases(db);
        documents(db, size);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

}  // namespace vyk::db
