/*
 * Generates a year of synthetic shop data through bulk loaders. It covers products, customers,
 * suppliers, NFC-e, DAV, NF-e and front-end sales with their items and payments, plus purchases,
 * inventory, MDE entries, payables and receivables, and XML files for some December documents.
 * generateShopData first tries to hold the database file with an in-process attachment, then hands
 * the chosen parameters to a Generator. run() fills the tables in a fixed order, because the sales
 * read the prices and rates that produtos() keeps. Every random choice comes from one seeded
 * engine, so a given seed, volume and IBPT folder give the same rows.
 */
#include "shop_data.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "bulk_loader.h"
#include "db/fb_api.h"
#include "sample_installation.h"

namespace quor::sample {

namespace fs = std::filesystem;

// Only three names are accepted. "small" returns a default Volume, "shop" the counts set below,
// and "large" those counts times five through scaled, so 1,000,000 NFC-e become 5,000,000.
Volume volumeNamed(const std::string& name) {
    if (name == "small") return {};
    Volume shop;
    shop.produtos = 50000;
    shop.clientes = 20000;
    shop.fornecedores = 500;
    shop.nfce = 1000000;
    shop.dav = 100000;
    shop.nfe = 50000;
    shop.frente = 50000;
    shop.notasCompra = 5000;
    shop.inventarioItens = 200000;
    shop.contasPagar = 20000;
    shop.contasReceber = 60000;
    shop.mde = 5000;
    shop.xmlFiles = 15000;
    if (name == "shop") return shop;
    if (name == "large") return scaled(shop, 5);
    throw std::invalid_argument("no such volume: " + name + " (small, shop or large)");
}

Volume scaled(const Volume& v, double factor) {
    // Each count is multiplied and rounded to the nearest integer. A count of zero stays zero, and
    // any other count keeps at least one, so 3 scaled by 0.1 gives 1, not 0.
    const auto s = [factor](long long n) {
        return n == 0 ? 0 : std::max(1LL, std::llround(static_cast<double>(n) * factor));
    };
    Volume r;
    r.produtos = s(v.produtos);
    r.clientes = s(v.clientes);
    r.fornecedores = s(v.fornecedores);
    r.nfce = s(v.nfce);
    r.dav = s(v.dav);
    r.nfe = s(v.nfe);
    r.frente = s(v.frente);
    r.notasCompra = s(v.notasCompra);
    r.inventarioItens = s(v.inventarioItens);
    r.contasPagar = s(v.contasPagar);
    r.contasReceber = s(v.contasReceber);
    r.mde = s(v.mde);
    r.xmlFiles = s(v.xmlFiles);
    return r;
}

namespace {

// std::mt19937_64's sequence is fixed by the standard; the distributions below are ours, so
// that every library gives the same values.
class Random {
public:
    // The seed goes straight into mt19937_64, so equal seeds replay the same draws.
    explicit Random(uint64_t seed) : engine_(seed) {}
    uint64_t next() { return engine_(); }
    // 0 <= result < n
    long long below(long long n) { return static_cast<long long>(next() % uint64_t(n)); }
    // below reduces by modulo, so its n must be positive: n of 0 divides by zero. between
    // therefore needs high >= low; between(1, 6) calls below(6) and gives 1 to 6.
    long long between(long long low, long long high) { return low + below(high - low + 1); }
    // The top 53 bits of a draw, scaled by 2^-53, give a double in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // Skewed towards the low end: a few products sell most.
    long long popular(long long n) {
        // Cubing piles results near zero. Half of all draws have u < 0.5, which lands in the
        // lowest eighth: with 50,000 products, u = 0.5 gives index 6,250. The min keeps the result
        // below n.
        const double u = unit();
        return std::min(n - 1, static_cast<long long>(u * u * u * static_cast<double>(n)));
    }
    // 1 to 10, about 3 on average.
    int itemCount() {
        // The weights sum to 100, so the loop always returns. A draw of 30 passes the 28 for one
        // item and lands in the 22 for two. The mean is 3.14 items.
        static constexpr int kWeights[] = {28, 22, 16, 11, 8, 5, 4, 3, 2, 1};  // of 100
        long long r = below(100);
        for (int i = 0; i < 10; ++i)
            if ((r -= kWeights[i]) < 0) return i + 1;
        return 10;
    }

private:
    std::mt19937_64 engine_;
};

// ICMS rates and the front end's tax codes of the states, old ones included (17, 17,5, 18: the
// rates the states' updates move), with how often a product has them (of 100).
struct Aliquota {
    // The rate in hundredths of a percent, so 1750 is 17.5 %. It is multiplied by an amount and
    // divided by 10000 in nfce().
    int centesimos;
    const char* st;
    int peso;
};
// The weights sum to 100. The rate-0 entries carry letter codes instead of a number.
constexpr Aliquota kAliquotas[] = {
    {0, "FF", 18},     {0, "II", 7},      {0, "NN", 3},     {700, "07", 4},  {1200, "12", 8},
    {1700, "17", 12},  {1750, "17,5", 4}, {1800, "18", 16}, {1900, "19", 6}, {2000, "20", 8},
    {2050, "20,5", 2}, {2100, "21", 3},   {2200, "22", 3},  {2500, "25", 6}};

const Aliquota& aliquota(Random& r) {
    // A cumulative draw: n = 20 passes FF's 18 and lands in II's 7. Because the weights add to
    // 100, the final return is never reached.
    long long n = r.below(100);
    for (const Aliquota& a : kAliquotas)
        if ((n -= a.peso) < 0) return a;
    return kAliquotas[0];
}

// The NCM codes of goods (type 0) in the real IBPT tables, in file order.
std::vector<std::string> ncmCodes(const fs::path& tables) {
    std::vector<std::string> codes;
    std::error_code ec;
    // std::set orders the paths, so only the alphabetically first .csv is read. Its header is
    // skipped, and a row is kept when positions 8 to 11 read ";;0;" (empty ex, type 0) and its
    // code is not 00000000. The length check guards those fixed positions.
    if (!tables.empty() && fs::is_directory(tables, ec)) {
        std::set<fs::path> files;
        for (const auto& e : fs::directory_iterator(tables))
            if (e.path().extension() == ".csv") files.insert(e.path());
        if (!files.empty()) {
            std::ifstream in(*files.begin(), std::ios::binary);
            std::string line;
            std::getline(in, line);  // the header
            while (std::getline(in, line))
                if (line.size() > 12 && line[8] == ';' && line.compare(9, 3, ";0;") == 0 &&
                    line.compare(0, 8, "00000000") != 0)
                    codes.push_back(line.substr(0, 8));
        }
    }
    // Without a folder, a .csv or any matching row, twelve fixed codes are used, so every product
    // always gets an NCM.
    if (codes.empty())
        codes = {"22021000", "19059090", "04012010", "10063021", "15079011", "17019900",
                 "09012100", "33051000", "34011190", "48181000", "22030000", "02023000"};
    return codes;
}

constexpr const char* kNomes[] = {"ANA",      "BRUNO",  "CARLA", "DIEGO",  "ELISA",  "FÁBIO",
                                  "GABRIELA", "HUGO",   "ÍRIS",  "JOÃO",   "LUCAS",  "MARIA",
                                  "NATÁLIA",  "OTÁVIO", "PAULA", "RAFAEL", "SÍLVIA", "TIAGO"};
constexpr const char* kSobrenomes[] = {"SILVA",   "SANTOS", "OLIVEIRA",  "SOUZA", "LIMA",
                                       "PEREIRA", "COSTA",  "RODRIGUES", "ALVES", "GONÇALVES"};
constexpr const char* kProdutos[] = {
    "ARROZ",  "FEIJÃO",     "AÇÚCAR",   "CAFÉ",         "LEITE",   "ÓLEO",  "MACARRÃO",
    "SABÃO",  "DETERGENTE", "BISCOITO", "REFRIGERANTE", "CERVEJA", "CARNE", "FRANGO",
    "QUEIJO", "PÃO",        "MANTEIGA", "IOGURTE",      "SUCO",    "ÁGUA"};
constexpr const char* kMarcas[] = {"BOM DIA",  "DA FAZENDA", "SÃO JOSÉ", "PRIMOR",
                                   "TROPICAL", "SUPREMO",    "DA CASA",  "NOBRE"};
constexpr const char* kPagamentos[][2] = {
    {"01", "DINHEIRO"}, {"03", "CARTÃO CRÉDITO"}, {"04", "CARTÃO DÉBITO"}, {"17", "PIX"}};

template <size_t N>
const char* pick(Random& r, const char* const (&list)[N]) {
    // A uniform choice, with N taken from the array type at compile time.
    return list[r.below(N)];
}

// The days of the generated year, as the database takes them.
std::vector<std::string> diasDoAno() {
    using namespace std::chrono;
    std::vector<std::string> dias;
    // Every day of kAnoGerado as YYYY-MM-DD, 365 or 366 entries. Later code cuts the year, month
    // and day out of this text by position.
    for (sys_days d = year(kAnoGerado) / January / 1;
         d <= sys_days(year(kAnoGerado) / December / 31); d += days(1)) {
        const year_month_day ymd(d);
        dias.push_back(fmt::format("{:04}-{:02}-{:02}", int(ymd.year()), unsigned(ymd.month()),
                                   unsigned(ymd.day())));
    }
    return dias;
}

// An access key with its check digit (modulus 11).
std::string chaveAcesso(const std::string& cuf, const std::string& dia, const char* modelo,
                        long long numero, Random& r) {
    // Forty-three digits: state code (2), the year's last two digits (2), month (2), CNPJ (14),
    // model (2), series 001 (3), number (9), a 1, and eight random digits. documentoXml reads the
    // number back from position 25 and the random part from 35.
    std::string k =
        fmt::format("{}{}{}{}{}{:03}{:09}1{:08}", cuf, dia.substr(2, 2), dia.substr(5, 2),
                    "12345678000195", modelo, 1, numero, r.below(100000000));
    int soma = 0, peso = 2;
    // Weights 2 to 9 run from the rightmost digit leftwards and restart at 2 after 9.
    for (auto it = k.rbegin(); it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A remainder of 0 or 1 gives check digit 0; otherwise the digit is 11 minus the remainder, so
    // 7 gives 4. The key ends up 44 characters long.
    const int resto = soma % 11;
    return k + char('0' + (resto < 2 ? 0 : 11 - resto));
}

std::string base64(Random& r, size_t length) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every "=" of the fill is overwritten, so the result has no padding, just length characters
    // from the 64-character alphabet.
    std::string s(length, '=');
    for (size_t i = 0; i < length; ++i) s[i] = kDigits[r.below(64)];
    return s;
}

// Kept in produtos_ at index ID − 1, in the order the rows were loaded.
struct Produto {
    std::string descricao, ncm;
    long long preco = 0;  // hundredths
    // Points into kAliquotas, so it stays valid for the whole program.
    const Aliquota* aliquota = nullptr;
};

struct ItemXml {
    // idProduto starts at 1. total is quantidade × unitario / 1000, truncated, in hundredths.
    long long idProduto, quantidade, unitario, total;  // quantity in thousandths
};

// An authorised document's XML as the issuing programs keep it: the signed document and the
// authorisation protocol.
std::string documentoXml(const std::string& chave, const char* modelo, const std::string& dia,
                         const std::vector<ItemXml>& itens, const std::vector<Produto>& produtos,
                         const std::string& certificado, Random& r) {
    // cUF, cNF and nNF are cut from the key itself at positions 0, 35 and 25, so they always agree
    // with the Id. stoll drops the number's leading zeros.
    std::string x = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf."
        "br/nfe\" versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
        "versao=\"4.00\" Id=\"NFe{0}\"><ide><cUF>{1}</cUF><cNF>{2}</cNF><natOp>VENDA</natOp>"
        "<mod>{3}</mod><serie>1</serie><nNF>{4}</nNF><dhEmi>{5}T10:00:00-03:00</dhEmi><tpNF>1"
        "</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>{6}</tpImp><tpEmis>1</tpEmis>"
        "<cDV>{7}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1"
        "</indPres><procEmi>0</procEmi><verProc>4.0</verProc></ide><emit><CNPJ>12345678000195"
        "</CNPJ><xNome>COMERCIO DE ALIMENTOS SAO JOAO LTDA</xNome><xFant>MERCADO SAO JOAO"
        "</xFant><enderEmit><xLgr>RUA DAS ACACIAS</xLgr><nro>120</nro><xBairro>CENTRO</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>74000000</CEP><cPais>1058"
        "</cPais><xPais>BRASIL</xPais></enderEmit><IE>101234567</IE><CRT>1</CRT></emit>",
        chave, chave.substr(0, 2), chave.substr(35, 8), modelo, std::stoll(chave.substr(25, 9)),
        dia, modelo[1] == '5' ? 4 : 1, chave.back());
    long long total = 0;
    for (size_t i = 0; i < itens.size(); ++i) {
        const ItemXml& it = itens[i];
        // Product IDs start at 1, hence the −1.
        const Produto& p = produtos[it.idProduto - 1];
        total += it.total;
        // qCom and qTrib print thousandths with three decimals and a trailing 0, so 2500 becomes
        // 2.5000. vTotTrib is 30 % of the item total: 997 hundredths give 2.99.
        x += fmt::format(
            "<det nItem=\"{}\"><prod><cProd>{}</cProd><cEAN>SEM GTIN</cEAN><xProd>{}</xProd>"
            "<NCM>{}</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>{}.{:03}0</qCom><vUnCom>{}.{:02}"
            "</vUnCom><vProd>{}.{:02}</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
            "<qTrib>{}.{:03}0</qTrib><vUnTrib>{}.{:02}</vUnTrib><indTot>1</indTot></prod>"
            "<imposto><vTotTrib>{}.{:02}</vTotTrib><ICMS><ICMSSN102><orig>0</orig><CSOSN>102"
            "</CSOSN></ICMSSN102></ICMS><PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000"
            "</pPIS><vPIS>0.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr><CST>99</CST><vBC>0.00"
            "</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>"
            "</imposto></det>",
            i + 1, it.idProduto, p.descricao, p.ncm, it.quantidade / 1000, it.quantidade % 1000,
            it.unitario / 100, it.unitario % 100, it.total / 100, it.total % 100,
            it.quantidade / 1000, it.quantidade % 1000, it.unitario / 100, it.unitario % 100,
            it.total * 3 / 1000, it.total * 3 / 10 % 100);
    }
    // The same 30 % rule applied to the whole total: 12345 hundredths give vNF 123.45 and a tax
    // approximation of 37.03.
    x += fmt::format(
        "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>"
        "0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00"
        "</vFCPSTRet><vProd>{0}.{1:02}</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00"
        "</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
        "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>{0}.{1:02}</vNF></ICMSTot></total>"
        "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>{0}.{1:02}"
        "</vPag></detPag></pag><infAdic><infCpl>Trib aprox R$ {2}.{3:02} Fonte: IBPT"
        "</infCpl></infAdic></infNFe>",
        total / 100, total % 100, total * 3 / 1000, total * 3 / 10 % 100);
    if (modelo[1] == '5')
        x += fmt::format(
            "<infNFeSupl><qrCode><![CDATA[https://www.nfce.fazenda.sp.gov.br/qrcode?p={}|2|1|1|"
            "{}]]></qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>"
            "</infNFeSupl>",
            chave, base64(r, 40));
    // The signature and protocol are random base64 (28 characters of digest, 344 of signature)
    // plus the one shared certificate text. The protocol number is 1352 followed by eleven
    // zero-padded digits, received two seconds after emission.
    x += fmt::format(
        "<Signature "
        "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe{0}\">"
        "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-"
        "signature\"/><Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue>{1}</DigestValue></Reference></SignedInfo><SignatureValue>{2}"
        "</SignatureValue><KeyInfo><X509Data><X509Certificate>{3}</X509Certificate></X509Data>"
        "</KeyInfo></Signature></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>"
        "SP_NFE_PL009_V4</verAplic><chNFe>{0}</chNFe><dhRecbto>{4}T10:00:02-03:00</dhRecbto>"
        "<nProt>1352{5:011}</nProt><digVal>{1}</digVal><cStat>100</cStat><xMotivo>Autorizado o "
        "uso da NF-e</xMotivo></infProt></protNFe></nfeProc>",
        chave, base64(r, 28), base64(r, 344), certificado, dia, r.below(100000000000LL));
    return x;
}

// The file opened by the engine in this process, held by an attachment of its own so that no
// server opens it meanwhile (a server in Super mode holds its files exclusively, and so does the
// engine here): nothing when the server holds it, the file is missing or the engine cannot be
// loaded.
struct InProcessFile {
    // The copy keeps the caller's credentials and only swaps in the plain file path. An empty path
    // skips the attach. An attach failure of the engine's exception type is swallowed, leaving
    // held empty, which generateShopData reads as "use the caller's parameters".
    InProcessFile(const db::ConnectionParams& params, const fs::path& file) : params(params) {
        if (file.empty()) return;
        this->params.database = file.string();
        try {
            held = db::fb::attach(this->params);
        } catch (const Firebird::FbException&) {
        }
    }
    // Releases the attachment when the object goes away, which is after the whole generation in
    // generateShopData.
    ~InProcessFile() { db::fb::detach(held); }
    // Copies are disabled so that one attachment is released exactly once.
    InProcessFile(const InProcessFile&) = delete;
    InProcessFile& operator=(const InProcessFile&) = delete;

    db::ConnectionParams params;
    db::fb::Ref<Firebird::IAttachment> held;
};

// Holds what the tables share. One Random is consumed in call order, so any added or moved draw
// changes every later value. It also keeps the days of the year, the state code, one certificate
// text reused in every XML, and the products that every sale's items read.
class Generator {
public:
    // Members initialise in declaration order, so r_ is seeded before certificado_ draws its 1800
    // characters from it. cuf_ is the first two digits of the capital's code, e.g. 52 for GO from
    // 5208707.
    Generator(const db::ConnectionParams& params, const Volume& v, const GeneratorOptions& o)
        : params_(params),
          v_(v),
          o_(o),
          r_(o.seed),
          dias_(diasDoAno()),
          cuf_(std::string(capitalMunicipio(o.uf)).substr(0, 2)),
          certificado_(base64(r_, 1800)) {}

    // The order matters: produtos() fills produtos_, which itens() reads in every sales step, and
    // each step's draws follow those of the step before.
    GeneratedData run() {
        const auto start = std::chrono::steady_clock::now();
        // The XML folders are created only when XML files are wanted at all.
        if (v_.xmlFiles > 0) {
            fs::create_directories(o_.installDir / "XML_NFCe");
            fs::create_directories(o_.installDir / "XML");
        }
        produtos();
        pessoas();
        nfce();
        dav();
        nfe();
        frente();
        compras();
        contas();
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result_;
    }

private:
    BulkLoader loader(const std::string& table, std::vector<BulkColumn> columns) {
        return BulkLoader(params_, table, std::move(columns));
    }
    // finish() is called before rows and timing are read. Each table's counts and seconds are
    // appended in the order its loader is finished.
    void done(BulkLoader& l) {
        l.finish();
        result_.rows += l.rows();
        const auto t = l.timing();
        result_.tables.push_back({l.table(), l.rows(), t.serverSeconds, t.waitSeconds});
    }
    // The day of the year of the n-th of `count` documents (documents in date order).
    const std::string& dia(long long n, long long count) const {
        // Spreads count documents evenly over the days in order. With 1,000,000 NFC-e in a 365-day
        // year, document 0 falls on 1 January and 999,999 gives 999,999 × 365 / 1,000,000 = 364,
        // the last day. n must stay below count.
        return dias_[static_cast<size_t>(n * static_cast<long long>(dias_.size()) / count)];
    }
    // Characters 5 and 6 of YYYY-MM-DD are the month.
    bool emDezembro(const std::string& d) const { return d.compare(5, 2, "12") == 0; }

    void writeXml(const fs::path& folder, const std::string& chave, const std::string& xml) {
        // Named after the key with "-nfe.xml". Files and bytes are counted for the result.
        std::ofstream(folder / (chave + "-nfe.xml"), std::ios::binary) << xml;
        ++result_.xmlFiles;
        result_.xmlBytes += xml.size();
    }

    void produtos() {
        const auto ncms = ncmCodes(o_.ibptTables);
        auto l = loader("PRODUTOS", {{"ID"},
                                     {"DESCRICAO", 120},
                                     {"NCM", 10},
                                     {"PRECO_VENDA"},
                                     {"VALOR_PROMOCIONAL"},
                                     {"ID_PRODUTO"},
                                     {"ICMS"},
                                     {"ECF_ICMS_ST", 5},
                                     {"PRODUTO", 120},
                                     {"REFERENCIA", 50},
                                     {"GTIN", 14}});
        for (long long id = 1; id <= v_.produtos; ++id) {
            Produto p;
            // For example "CAFÉ PRIMOR 250G": the weight is a multiple of 50 from 50 to 2000.
            p.descricao = fmt::format("{} {} {}G", pick(r_, kProdutos), pick(r_, kMarcas),
                                      50 * r_.between(1, 40));
            p.ncm = ncms[r_.below(static_cast<long long>(ncms.size()))];
            const double u = r_.unit();
            // The price in hundredths runs from 99 to just under 30099 and is skewed cheap by the
            // cube: u = 0.5 gives 99 + 3750 = 3849, which is 38.49.
            p.preco = 99 + static_cast<long long>(u * u * u * 30000);
            p.aliquota = &aliquota(r_);
            // Old registrations whose code and rate disagree.
            const Aliquota& st = r_.chance(0.1) ? aliquota(r_) : *p.aliquota;
            l.number(id);
            l.text(p.descricao);
            l.text(p.ncm);
            // Hundredths times 100, passed with 4, give ten-thousandths, so 3849 goes in as
            // 384900.
            l.decimal(p.preco * 100, 4);
            // 5 % of products get a promotional price of 90 %, truncated: 3849 gives 3464.
            if (r_.chance(0.05))
                l.cents(p.preco * 9 / 10);
            else
                l.null();
            // ID_PRODUTO repeats ID, and PRODUTO below repeats the description.
            l.number(id);
            l.cents(p.aliquota->centesimos);
            l.text(st.st);
            l.text(p.descricao);
            l.text(fmt::format("REF{:06}", id));
            // "789" followed by ten zero-padded random digits makes a 13-character GTIN.
            l.text(fmt::format("789{:010}", r_.below(10000000000LL)));
            l.endRow();
            produtos_.push_back(std::move(p));
        }
        done(l);
    }

    void pessoas() {
        auto c = loader("CLIENTES", {{"ID"},
                                     {"NOME", 100},
                                     {"CPF_CNPJ", 20},
                                     {"CELULAR", 14},
                                     {"CELULAR2", 14},
                                     {"ID_CLIENTE"},
                                     {"RAZ_SOCIAL", 100},
                                     {"CLIENTE", 100}});
        for (long long id = 1; id <= v_.clientes; ++id) {
            // The two surnames are drawn independently, so they can repeat.
            const std::string nome = fmt::format("{} {} {}", pick(r_, kNomes),
                                                 pick(r_, kSobrenomes), pick(r_, kSobrenomes));
            c.number(id);
            c.text(nome);
            // Eleven zero-padded random digits; no check digits are computed.
            c.text(fmt::format("{:011}", r_.below(100000000000LL)));
            c.text(fmt::format("119{:08}", r_.below(100000000)));
            // About one customer in five gets a second mobile number.
            if (r_.chance(0.2))
                c.text(fmt::format("119{:08}", r_.below(100000000)));
            else
                c.null();
            c.number(id);
            c.text(nome);
            c.text(nome);
            c.endRow();
        }
        done(c);
        auto f = loader("FORNECEDOR", {{"ID_FORNECEDOR"},
                                       {"FANTASIA", 60},
                                       {"MUNICIPIO", 60},
                                       {"CODIGO_MUNICIPIO"},
                                       {"CEP", 10},
                                       {"UF", 2}});
        // Every supplier is in São Paulo, with the same code kCapitais holds for SP.
        for (long long id = 1; id <= v_.fornecedores; ++id) {
            f.number(id);
            f.text(fmt::format("DISTRIBUIDORA {} {}", pick(r_, kMarcas), id));
            f.text("SÃO PAULO");
            f.number(3550308);
            f.text(fmt::format("0{:07}", r_.below(10000000)));
            f.text("SP");
            f.endRow();
        }
        done(f);
    }

    // Items of a sale: product, quantity (thousandths), unit price and total (hundredths).
    std::vector<ItemXml> itens() {
        // Relies on produtos() having run, because prices are read by product ID. The popular()
        // draw makes low IDs sell most.
        std::vector<ItemXml> list(static_cast<size_t>(r_.itemCount()));
        for (auto& it : list) {
            it.idProduto = 1 + r_.popular(v_.produtos);
            // 15 % of items get a fraction from 0.100 to 2.500; the rest get 1 to 4 whole units,
            // i.e. 1000 to 4000 thousandths.
            it.quantidade = r_.chance(0.15) ? r_.between(100, 2500) : 1000 * r_.between(1, 4);
            it.unitario = produtos_[it.idProduto - 1].preco;
            // Truncating: 2500 thousandths at 399 hundredths gives 2500 × 399 / 1000 = 997.
            it.total = it.quantidade * it.unitario / 1000;
        }
        return list;
    }

    void nfce() {
        auto cab = loader("NFCE", {{"ID"},
                                   {"NUMERO"},
                                   {"EMISSAO"},
                                   {"CHAVE", 44},
                                   {"STATUS", 20},
                                   {"NFCE_MODELO", 2},
                                   {"NFCE_NUMERO"},
                                   {"ID_USUARIO"},
                                   {"DATA_VENDA"},
                                   {"STATUS_VENDA", 1},
                                   {"NFCE_STATUS", 30},
                                   {"NFCE_DATA_SAIDA"},
                                   {"NFCE_CHAVE_ACESSO", 44},
                                   {"NFCE_AMBIENTE"}});
        auto itensL = loader("NFCE_ITENS", {{"ID"},
                                            {"ID_NFCE"},
                                            {"ID_PRODUTO"},
                                            {"QUANTIDADE"},
                                            {"VALOR_UNITARIO"},
                                            {"VALOR_TOTAL"},
                                            {"DESCONTO"},
                                            {"CANCELADO", 1},
                                            {"TAXA_ICMS"},
                                            {"FCP_TAXA"},
                                            {"TOTAL_ITEM"},
                                            {"BASE_ICMS"},
                                            {"ICMS"}});
        auto pag = loader(
            "NFCE_TOTAL_TIPO_PGTO",
            {{"ID"}, {"ID_NFCE"}, {"ID_FORMA"}, {"VALOR"}, {"REDE", 30}, {"ID_TIPO_PAGAMENTO"}});
        // NFC-e take four fifths of the XML files and nfe() the rest. 15,000 files give 12,000
        // here and 3,000 there, and the rounding remainder goes to NF-e.
        const long long xmlQuota = v_.xmlFiles * 4 / 5;
        long long itemId = 0, pagId = 0, xmls = 0;
        for (long long id = 1; id <= v_.nfce; ++id) {
            const std::string& d = dia(id - 1, v_.nfce);
            // One draw from 0 to 999 decides: below 5 is homologacao, below 25 cancelled (those 5
            // included), below 35 pending, and the rest authorised.
            const long long s = r_.below(1000);
            const bool homologacao = s < 5;
            const char* status = s < 25 ? "CANCELADO" : s < 35 ? "PENDENTE" : "AUTORIZADO";
            const std::string chave = chaveAcesso(cuf_, d, "65", id, r_);
            cab.number(id);
            cab.number(id);
            cab.text(d);
            cab.text(chave);
            cab.text(status);
            cab.text("65");
            cab.number(id);
            // Users 1 and 2 are the two that insertSampleRows creates.
            cab.number(1 + r_.below(2));
            cab.text(d);
            cab.text(s < 25 ? "C" : "F");
            cab.text(status);
            cab.text(d);
            cab.text(chave);
            // Ambiente 2 for homologacao, 1 otherwise.
            cab.number(homologacao ? 2 : 1);
            cab.endRow();
            const auto list = itens();
            long long total = 0;
            for (const auto& it : list) {
                const bool cancelado = r_.chance(0.02);
                // 10 % of items get a discount of 1 to 15 % of their total: 997 at 10 % gives 99.
                const long long desconto = r_.chance(0.1) ? it.total * r_.between(1, 15) / 100 : 0;
                const long long liquido = it.total - desconto;
                const Aliquota& a = *produtos_[it.idProduto - 1].aliquota;
                itensL.number(++itemId);
                itensL.number(id);
                itensL.number(it.idProduto);
                itensL.decimal(it.quantidade * 10, 4);
                itensL.decimal(it.unitario * 100, 4);
                itensL.cents(it.total);
                itensL.cents(desconto);
                itensL.text(cancelado ? "S" : "N");
                itensL.cents(a.centesimos);
                // An FCP rate of 200 appears only on rates of 18 % or more, 30 % of the time.
                itensL.cents(a.centesimos >= 1800 && r_.chance(0.3) ? 200 : 0);
                itensL.cents(liquido);
                // The ICMS base is the net value only when the rate is not zero. ICMS is net ×
                // rate / 10000, so 1000 at 1800 gives 180.
                itensL.cents(a.centesimos ? liquido : 0);
                itensL.cents(liquido * a.centesimos / 10000);
                itensL.endRow();
                // Cancelled items keep their rows but stay out of the payment total.
                if (!cancelado) total += liquido;
            }
            // 10 % of sales are paid with two forms.
            const int formas = r_.chance(0.1) ? 2 : 1;
            for (int f = 0; f < formas; ++f) {
                const long long forma = r_.below(4);
                pag.number(++pagId);
                pag.number(id);
                pag.number(forma + 1);
                // With two forms, the first pays half, rounded down, and the second the rest, so
                // 1001 splits into 500 and 501 and the parts always add up to the total.
                pag.cents(formas == 2 && f == 0 ? total / 2
                                                : total - (formas == 2 ? total / 2 : 0));
                // Only form IDs 2 and 3 get a REDE name; the others get null.
                if (forma == 1 || forma == 2)
                    pag.text(r_.chance(0.5) ? "CIELO" : "STONE");
                else
                    pag.null();
                pag.number(forma + 1);
                pag.endRow();
            }
            // Only authorised, non-homologacao December sales get an XML, and only up to the
            // quota. If December has fewer such sales, fewer files are written.
            if (xmls < xmlQuota && emDezembro(d) && !homologacao && s >= 35) {
                writeXml(o_.installDir / "XML_NFCe", chave,
                         documentoXml(chave, "65", d, list, produtos_, certificado_, r_));
                ++xmls;
            }
        }
        done(cab);
        done(itensL);
        done(pag);
    }

    void dav() {
        auto cab = loader("DAV", {{"ID"},
                                  {"NUMERO"},
                                  {"EMISSAO"},
                                  {"VALOR_VENDA"},
                                  {"DATA_VENDA"},
                                  {"SITUACAO", 30},
                                  {"DESTINO", 30},
                                  {"STATUS_VENDA", 1}});
        auto itensL = loader(
            "DAV_ITENS", {{"ID"}, {"ID_DAV"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"CANCELADO", 1}});
        auto pag = loader("DAV_TOTAL_TIPO_PGTO",
                          {{"ID"}, {"ID_VENDA_CABECALHO"}, {"ID_TIPO_PAGAMENTO"}, {"VALOR"}});
        long long itemId = 0;
        for (long long id = 1; id <= v_.dav; ++id) {
            const std::string& d = dia(id - 1, v_.dav);
            const auto list = itens();
            long long total = 0;
            for (const auto& it : list) {
                // 3 % of DAV items are cancelled and left out of the total.
                const bool cancelado = r_.chance(0.03);
                itensL.number(++itemId);
                itensL.number(id);
                itensL.number(it.idProduto);
                itensL.decimal(it.quantidade * 10, 4);
                itensL.text(cancelado ? "S" : "N");
                itensL.endRow();
                if (!cancelado) total += it.total;
            }
            // Below 80 is invoiced, below 95 open, the rest cancelled. Below 60 goes to NFC-e, the
            // rest to NF-e. STATUS_VENDA is "C" only for the cancelled 5 %.
            const long long s = r_.below(100);
            cab.number(id);
            cab.number(id);
            cab.text(d);
            cab.cents(total);
            cab.text(d);
            cab.text(s < 80 ? "FATURADO" : s < 95 ? "ABERTO" : "CANCELADO");
            cab.text(s < 60 ? "NFCE" : "NFE");
            cab.text(s < 95 ? "F" : "C");
            cab.endRow();
            // One payment row per DAV, sharing its ID and carrying the full total.
            pag.number(id);
            pag.number(id);
            pag.number(1 + r_.below(4));
            pag.cents(total);
            pag.endRow();
        }
        done(cab);
        done(itensL);
        done(pag);
    }

    void nfe() {
        auto cab = loader("NFE", {{"ID"},
                                  {"NUMERO"},
                                  {"EMISSAO"},
                                  {"CHAVE", 44},
                                  {"STATUS", 20},
                                  {"NFE_CHAVE_ACESSO", 44},
                                  {"NFE_DATA_EMISSAO"},
                                  {"NFE_STATUS", 30},
                                  {"NFE_AMBIENTE"}});
        auto itensL = loader(
            "NFE_ITENS", {{"ID"}, {"ID_NFE"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"VALOR_UNITARIO"}});
        auto pag = loader("NFE_TOTAL_TIPO_PGTO", {{"ID"}, {"ID_NFE"}, {"ID_FORMA"}, {"VALOR"}});
        // The remaining fifth of the XML files, rounding remainder included.
        const long long xmlQuota = v_.xmlFiles - v_.xmlFiles * 4 / 5;
        long long itemId = 0, xmls = 0;
        for (long long id = 1; id <= v_.nfe; ++id) {
            const std::string& d = dia(id - 1, v_.nfe);
            const long long s = r_.below(100);
            // Below 3 is cancelled and below 5 typing, so the later s >= 5 test keeps only
            // authorised notes.
            const char* status = s < 3 ? "CANCELADO" : s < 5 ? "DIGITACAO" : "AUTORIZADO";
            const std::string chave = chaveAcesso(cuf_, d, "55", id, r_);
            cab.number(id);
            cab.number(id);
            cab.text(d);
            cab.text(chave);
            cab.text(status);
            cab.text(chave);
            cab.text(d);
            cab.text(status);
            // NFE_AMBIENTE is always 1.
            cab.number(1);
            cab.endRow();
            const auto list = itens();
            long long total = 0;
            for (const auto& it : list) {
                itensL.number(++itemId);
                itensL.number(id);
                itensL.number(it.idProduto);
                itensL.decimal(it.quantidade * 10, 4);
                itensL.decimal(it.unitario * 100, 4);
                itensL.endRow();
                total += it.total;
            }
            pag.number(id);
            pag.number(id);
            pag.number(1 + r_.below(4));
            pag.cents(total);
            pag.endRow();
            if (xmls < xmlQuota && emDezembro(d) && s >= 5) {
                writeXml(o_.installDir / "XML", chave,
                         documentoXml(chave, "55", d, list, produtos_, certificado_, r_));
                ++xmls;
            }
        }
        done(cab);
        done(itensL);
        done(pag);
    }

    void frente() {
        auto mov = loader("MOVIMENTO",
                          {{"ID"}, {"ID_CAIXA"}, {"ID_USUARIO"}, {"DATA_ABERTURA"}, {"STATUS", 1}});
        // One movement row per day, with ID = day index + 1, on register 1 for user 2. None are
        // written when there are no front-end sales.
        for (size_t d = 0; v_.frente > 0 && d < dias_.size(); ++d) {
            mov.number(static_cast<long long>(d) + 1);
            mov.number(1);
            mov.number(2);
            mov.text(dias_[d]);
            mov.text("F");
            mov.endRow();
        }
        done(mov);
        auto cab = loader("FRENTE", {{"ID"},
                                     {"ID_MOVIMENTO"},
                                     {"DATA_VENDA"},
                                     {"NFCE_CHAVE_ACESSO", 44},
                                     {"NFCE_AMBIENTE"},
                                     {"NFCE_STATUS", 30},
                                     {"NFCE_MODELO", 2},
                                     {"VALOR_FINAL"}});
        auto itensL =
            loader("FRENTE_ITENS", {{"ID"}, {"ID_FRENTE"}, {"ID_PRODUTO"}, {"QUANTIDADE"}});
        long long itemId = 0;
        for (long long id = 1; id <= v_.frente; ++id) {
            // The same spread as dia(), done inline because the index also gives the movement: a
            // sale on day index 40 points at MOVIMENTO 41.
            const long long diaIndex = (id - 1) * static_cast<long long>(dias_.size()) / v_.frente;
            const std::string& d = dias_[diaIndex];
            const auto list = itens();
            long long total = 0;
            for (const auto& it : list) {
                itensL.number(++itemId);
                itensL.number(id);
                itensL.number(it.idProduto);
                itensL.decimal(it.quantidade * 10, 4);
                itensL.endRow();
                total += it.total;
            }
            cab.number(id);
            cab.number(diaIndex + 1);
            cab.text(d);
            // Model 65 keys numbered from 5000001.
            cab.text(chaveAcesso(cuf_, d, "65", 5000000 + id, r_));
            cab.number(1);
            // 97 % authorised, the rest cancelled.
            cab.text(r_.chance(0.97) ? "AUTORIZADO" : "CANCELADO");
            cab.text("65");
            cab.cents(total);
            cab.endRow();
        }
        done(cab);
        done(itensL);
    }

    void compras() {
        auto nota = loader("NOTA_COMPRA", {{"ID"}, {"NUMERO"}, {"DATA_SAIDA"}, {"NFE_CHAVE", 44}});
        auto det = loader("NOTA_COMPRA_DETALHE",
                          {{"ID"}, {"ID_NOTA_COMPRA"}, {"ID_PRODUTO"}, {"QUANTIDADE"}});
        // Row 1 is the sample's own purchase.
        long long detId = 0;
        // IDs run from 2 to notasCompra + 1 while dia gets id − 2, so dates still start on 1
        // January. Note numbers start at 10002, and every key uses state code 35.
        for (long long id = 2; id <= v_.notasCompra + 1; ++id) {
            const std::string& d = dia(id - 2, v_.notasCompra);
            nota.number(id);
            nota.number(10000 + id);
            nota.text(d);
            nota.text(chaveAcesso("35", d, "55", id, r_));
            nota.endRow();
            // 3 to 17 lines per note. The products are uniform rather than popular, and quantities
            // are whole units from 1 to 240.
            for (long long i = r_.between(3, 17); i > 0; --i) {
                det.number(++detId);
                det.number(id);
                det.number(1 + r_.below(v_.produtos));
                det.decimal(r_.between(1, 240) * 10000, 4);
                det.endRow();
            }
        }
        done(nota);
        done(det);
        auto inv =
            loader("INVENTARIO_ITENS",
                   {{"ID"}, {"ID_INVENTARIO"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"UNIDADE", 3}});
        for (long long id = 1; id <= v_.inventarioItens; ++id) {
            inv.number(id);
            // Items go to 12 inventories in order. With 200,000 items, the last gives 1 + 199,999
            // × 12 / 200,000 = 12.
            inv.number(1 + (id - 1) * 12 / v_.inventarioItens);
            inv.number(1 + r_.below(v_.produtos));
            // Whole quantities from 0 to 500, with 90 % in UN.
            inv.decimal(r_.between(0, 500) * 10000, 4);
            inv.text(r_.chance(0.9) ? "UN" : "KG");
            inv.endRow();
        }
        done(inv);
        auto mde = loader(
            "MDE", {{"ID"}, {"CHAVE", 44}, {"EMISSAO"}, {"MANIFESTACAO", 1}, {"IMPORTACAO", 1}});
        for (long long id = 1; id <= v_.mde; ++id) {
            const std::string& d = dia(id - 1, v_.mde);
            mde.number(id);
            // MDE keys are numbered from 900001 and use state code 35.
            mde.text(chaveAcesso("35", d, "55", 900000 + id, r_));
            mde.text(d);
            mde.text(r_.chance(0.8) ? "C" : "N");
            mde.text(r_.chance(0.7) ? "S" : "N");
            mde.endRow();
        }
        done(mde);
    }

    void contas() {
        auto pagar = loader("CONTAS_PAGAR", {{"ID"},
                                             {"DESCRICAO", 60},
                                             {"VALOR"},
                                             {"CENTRO_CUSTO", 20},
                                             {"TIPO_DOC", 2},
                                             {"NUMERO_DOCUMENTO", 10}});
        for (long long id = 1; id <= v_.contasPagar; ++id) {
            pagar.number(id);
            pagar.text(fmt::format("COMPRA {} {}", pick(r_, kMarcas), id));
            // Between 10.00 and 20,000.00, in hundredths.
            pagar.cents(r_.between(1000, 2000000));
            // "1.1" is the cost centre row that insertSampleRows creates.
            pagar.text("1.1");
            pagar.text(r_.chance(0.7) ? "BL" : "NF");
            pagar.text(fmt::format("{}", 100000 + id));
            pagar.endRow();
        }
        done(pagar);
        auto receber = loader("CONTAS_RECEBER", {{"ID"},
                                                 {"DESCRICAO", 60},
                                                 {"VALOR"},
                                                 {"TIPO_DOC", 2},
                                                 {"ID_GERADO_CAIXA"},
                                                 {"PARCELA", 5}});
        for (long long id = 1; id <= v_.contasReceber; ++id) {
            const long long parcelas = r_.between(1, 6);
            receber.number(id);
            // The max keeps below() away from a zero modulus when there are no DAVs. The text
            // names a DAV number from 1 to the DAV count.
            receber.text(fmt::format("VENDA A PRAZO {}", 1 + r_.below(std::max(1LL, v_.dav))));
            receber.cents(r_.between(500, 300000));
            receber.text(r_.chance(0.5) ? "CR" : "BL");
            receber.number(1 + r_.below(365));
            // "k/n" with k between 1 and n, e.g. "2/6".
            receber.text(fmt::format("{}/{}", r_.between(1, parcelas), parcelas));
            receber.endRow();
        }
        done(receber);
    }

    // A reference: the parameters it names must outlive the Generator, as both candidates in
    // generateShopData do.
    const db::ConnectionParams& params_;
    Volume v_;
    GeneratorOptions o_;
    Random r_;
    std::vector<std::string> dias_;
    std::string cuf_;
    std::string certificado_;
    std::vector<Produto> produtos_;
    GeneratedData result_;
};

}  // namespace

GeneratedData generateShopData(const db::ConnectionParams& params, const Volume& volume,
                               const GeneratorOptions& options) {
    // Declared first, so the file stays held through the whole run and is released only when
    // generateShopData returns.
    const InProcessFile file(params, options.databaseFile);
    // When the file is held, the generator loads through its path-based parameters; otherwise
    // through the caller's. inProcess records which one was used.
    auto made = Generator(file.held ? file.params : params, volume, options).run();
    made.inProcess = static_cast<bool>(file.held);
    return made;
}

}  // namespace quor::sample
