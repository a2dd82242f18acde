/*
 * Turns a package's records into typed objects linked by pointers and collects what is wrong with
 * them. ContentLoader reads puzzles and bonuses, then trials, then adventures, so the targets of a
 * reference exist before it is resolved. Problems become issues and reading goes on; one error is
 * enough to withhold the finished content, while the partial result stays available.
 * ContentPackage::Load turns the issues into log warnings and a failure message. Media is only
 * checked for presence here, and MediaRef reads it from the package on request.
 */
#include "app/content/model/ContentPackage.h"

#include "engine/package/EntryName.h"

#include <limits>
#include <map>

namespace omb {

namespace {

using nlohmann::json;

// Wording for the "must be ..., not ..." messages, so each result carries its article where it
// needs one.
const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

}  // namespace

// Leaves out empty parts with their separators: record R, field f and message m give "R f: m",
// without the field "R: m", and with the message alone just "m".
std::string ContentIssue::Text() const {
    std::string out = record;
    if (!field.empty()) out += (out.empty() ? "" : " ") + field;
    if (!out.empty()) out += ": ";
    return out + message;
}

// Warnings do not count; this decides in Run whether the content is handed out.
bool ContentInspection::HasErrors() const {
    for (const auto& issue : issues)
        if (issue.error) return true;
    return false;
}

// Type t, key k, idField "ID" and id 7 give: t "k" (ID 7). An empty key or a null idField drops
// its part.
std::string DescribeRecord(const std::string& type, const std::string& key, const char* idField, long long id) {
    std::string out = type;
    if (!key.empty()) out += " \"" + key + "\"";
    if (idField) out += std::string(" (") + idField + " " + std::to_string(id) + ")";
    return out;
}

// Reads one record field by field; every field read is ticked off so the rest can be reported.
class ContentLoader {
public:
    // Keeps references to entries and out, so both must outlive the loader. Run may move content_
    // away, so a loader serves one Run.
    ContentLoader(const EntryLookup& entries, std::shared_ptr<const Package> package, ContentInspection& out)
        : entries_(entries), package_(std::move(package)), out_(out) {}

    void Run(const std::vector<PackageRecord>& records);

private:
    // The record being read. Its name goes into each issue, and seen holds the field names asked
    // for so far.
    struct Current {
        const PackageRecord* record = nullptr;
        std::string name;
        std::set<std::string> seen;
    };

    // Takes the record name from current_, so current_ must be set, by Begin or by hand, before an
    // issue is raised.
    void Issue(IssueKind kind, bool error, const std::string& field, std::string message, std::string entry = {}) {
        out_.issues.push_back({kind, error, current_.name, field, std::move(entry), std::move(message)});
    }
    void WrongShape(const char* field, const json& v, const char* wanted) {
        Issue(IssueKind::Shape, true, field, std::string("must be ") + wanted + ", not " + TypeName(v));
    }

    // Starts a record and forgets the fields ticked for the one before. The id is looked up
    // without Field, so it is not ticked here; an absent or non-integer id shows as 0 in the name.
    void Begin(const PackageRecord& record, const char* idField) {
        current_ = {};
        current_.record = &record;
        long long id = 0;
        if (idField) {
            const auto it = record.body.find(idField);
            if (it != record.body.end() && it->is_number_integer()) id = it->get<long long>();
        }
        current_.name = DescribeRecord(record.type, record.key, idField, id);
    }
    // Call it after the last field has been read: a name not yet asked for is reported as unknown.
    // "type" and "key" are left out because they describe the record itself.
    void End() {
        for (const auto& [name, value] : current_.record->body.items()) {
            if (name == "type" || name == "key" || current_.seen.count(name)) continue;
            Issue(IssueKind::UnknownField, false, name, "unknown field (ignored)");
        }
    }
    const json* Field(const char* name) {
        // Ticked before the lookup, so a field with a wrong shape is not reported a second time as
        // unknown.
        current_.seen.insert(name);
        const auto it = current_.record->body.find(name);
        // A null value counts as absent: the caller gets its fallback and no issue is raised.
        if (it == current_.record->body.end() || it->is_null()) return nullptr;
        return &*it;
    }

    // An absent field gives the fallback silently; a wrong type or range gives it with an error.
    // 90.0 is refused too, since JSON reads it as a floating-point number.
    int Int(const char* name, int fallback) {
        const json* v = Field(name);
        if (!v) return fallback;
        if (!v->is_number_integer()) {
            WrongShape(name, *v, "an integer");
            return fallback;
        }
        // Read wide first, so that 3000000000 is seen as out of range instead of being cut down to
        // a wrong int.
        const auto value = v->get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            Issue(IssueKind::Shape, true, name, "is outside the 32-bit integer range");
            return fallback;
        }
        return static_cast<int>(value);
    }
    float Float(const char* name, float fallback) {
        const json* v = Field(name);
        if (!v) return fallback;
        // Integers pass as well: 90 becomes 90.0f.
        if (!v->is_number()) {
            WrongShape(name, *v, "a number");
            return fallback;
        }
        return v->get<float>();
    }
    bool Bool(const char* name, bool fallback) {
        const json* v = Field(name);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            WrongShape(name, *v, "true or false");
            return fallback;
        }
        return v->get<bool>();
    }
    QString Text(const char* name) {
        const json* v = Field(name);
        if (!v) return {};
        if (!v->is_string()) {
            WrongShape(name, *v, "a text");
            return {};
        }
        return QString::fromStdString(v->get<std::string>());
    }
    // One item that is not a text, null included, empties the whole list, so no list with silently
    // shifted positions comes out.
    QStringList Texts(const char* name) {
        const json* v = Field(name);
        QStringList out;
        if (!v) return out;
        if (!v->is_array()) {
            WrongShape(name, *v, "an array of texts");
            return out;
        }
        for (const auto& item : *v) {
            if (!item.is_string()) {
                WrongShape(name, item, "an array of texts");
                return {};
            }
            out.append(QString::fromStdString(item.get<std::string>()));
        }
        return out;
    }
    // All or nothing like Texts; integers and fractions may be mixed.
    std::vector<float> Floats(const char* name) {
        const json* v = Field(name);
        std::vector<float> out;
        if (!v) return out;
        if (!v->is_array()) {
            WrongShape(name, *v, "an array of numbers");
            return out;
        }
        for (const auto& item : *v) {
            if (!item.is_number()) {
                WrongShape(name, item, "an array of numbers");
                return {};
            }
            out.push_back(item.get<float>());
        }
        return out;
    }
    // A text ("CA*LE") or an array of one-character texts.
    QList<QChar> Chars(const char* name) {
        const json* v = Field(name);
        QList<QChar> out;
        if (!v) return out;
        // Appends the text one UTF-16 unit at a time. A character that needs two units does not
        // fit in one QChar, so it raises an error and the caller returns an empty list.
        auto add = [&](const QString& s) {
            for (const QChar c : s) {
                if (c.isSurrogate()) {
                    Issue(IssueKind::Shape, true, name, "holds a character outside the basic plane");
                    return false;
                }
                out.append(c);
            }
            return true;
        };
        if (v->is_string()) {
            // "CA*LE" gives the five characters C, A, *, L, E, the same as an array of five
            // one-character texts.
            if (!add(QString::fromStdString(v->get<std::string>()))) return {};
            return out;
        }
        if (!v->is_array()) {
            WrongShape(name, *v, "a text or an array of characters");
            return out;
        }
        for (const auto& item : *v) {
            const QString s = item.is_string() ? QString::fromStdString(item.get<std::string>()) : QString();
            // The size counts UTF-16 units, so an empty text, a longer one and a single character
            // made of two units are all refused here.
            if (!item.is_string() || s.size() != 1) {
                Issue(IssueKind::Shape, true, name, "must hold one-character texts");
                return {};
            }
            if (!add(s)) return {};
        }
        return out;
    }
    // Accepts the number or the exact name. An absent field means Lista without an issue; 3 or
    // "lista" falls through to the error below and also gives Lista.
    TipoJuego Tipo(const char* name) {
        const json* v = Field(name);
        if (!v) return TipoJuego::Lista;
        if (v->is_number_integer()) {
            const auto value = v->get<long long>();
            // The range test keeps the cast to the three known values.
            if (value >= 0 && value <= 2) return static_cast<TipoJuego>(value);
        } else if (v->is_string()) {
            const std::string s = v->get<std::string>();
            if (s == "Lista") return TipoJuego::Lista;
            if (s == "Cryptex") return TipoJuego::Cryptex;
            if (s == "Palabras") return TipoJuego::Palabras;
        }
        Issue(IssueKind::Shape, true, name, "must be Lista, Cryptex or Palabras (0, 1 or 2), not " + v->dump());
        return TipoJuego::Lista;
    }
    CoordinateText Coordinates(const char* name) {
        CoordinateText out;
        out.texto = Text(name);
        const ParsedCoordinates parsed = ParseCoordinates(out.texto);
        // Only a warning, so unreadable coordinates do not keep the package from loading; the text
        // is kept as written.
        if (parsed.status == CoordinateStatus::Invalid)
            Issue(IssueKind::BadCoordinates, false, name, "Unreadable coordinates \"" + out.texto.toStdString() + "\" (no location)");
        out.punto = parsed.point;
        return out;
    }
    // Gives back a name only when it is a text, well formed and present in the package. An absent
    // field or empty text gives an empty name without an issue; the other refusals are errors.
    std::string EntryName(const char* field, const json* v) {
        if (!v) return {};
        if (!v->is_string()) {
            WrongShape(field, *v, "an entry path (a text)");
            return {};
        }
        std::string entry = v->get<std::string>();
        if (entry.empty()) return {};
        if (const std::string problem = EntryNameProblem(entry); !problem.empty()) {
            Issue(IssueKind::Shape, true, field, "\"" + entry + "\": " + problem, entry);
            return {};
        }
        // Noted before the presence test, so entries also lists media the records name but the
        // package lacks. Malformed names never get in.
        out_.entries.insert(entry);
        if (!entries_.has(entry)) {
            Issue(IssueKind::MissingMedia, true, field, "media file " + entry + " not found", entry);
            return {};
        }
        return entry;
    }
    // The reference shares ownership of the package, so the item can still be read after loading.
    // Its bytes are not looked at here.
    MediaRef Media(const char* name) {
        const std::string entry = EntryName(name, Field(name));
        if (entry.empty()) return {};
        return MediaRef(package_, entry);
    }
    // Checks the shape only; whether a record with that key exists is found out in Resolve.
    std::string Ref(const char* name) {
        const json* v = Field(name);
        if (!v) return {};
        if (!v->is_string()) {
            WrongShape(name, *v, "a record key (a text)");
            return {};
        }
        return v->get<std::string>();
    }
    // All or nothing like Texts, in the order given; the keys themselves are checked later by
    // Resolve.
    std::vector<std::string> Refs(const char* name) {
        const json* v = Field(name);
        std::vector<std::string> out;
        if (!v) return out;
        if (!v->is_array()) {
            WrongShape(name, *v, "an array of record keys");
            return out;
        }
        for (const auto& item : *v) {
            if (!item.is_string()) {
                WrongShape(name, item, "an array of record keys");
                return {};
            }
            out.push_back(item.get<std::string>());
        }
        return out;
    }

    void ReadPrueba(const PackageRecord& record);
    void ReadJuego(const PackageRecord& record);
    void ReadBonus(const PackageRecord& record);
    void ReadAventura(const PackageRecord& record, std::vector<std::string>& pruebas, std::vector<std::string>& lineal);
    template <class T>
    const T* Resolve(const std::map<std::string, const T*>& table, const std::string& key, const char* field, const char* type);

    const EntryLookup& entries_;
    std::shared_ptr<const Package> package_;
    ContentInspection& out_;
    std::shared_ptr<ContentPackage> content_ = std::make_shared<ContentPackage>();
    Current current_;
    // The three tables by key point at elements of content_'s own lists, so those lists must keep
    // their elements in place while they grow.
    std::map<std::string, const PruebaSO*> pruebaByKey_;
    std::map<std::string, const JuegoSO*> juegoByKey_;
    std::map<std::string, const TableBonus*> bonusByKey_;
    // The type of the first record with each key; it lets Resolve tell a key of the wrong type
    // from one that does not exist.
    std::map<std::string, std::string> typeOfKey_;
    // Keys that some record has pointed at, used at the end of Run to find unused records.
    std::set<std::string> referenced_;
};

// Reads the fields between Begin and End. A new field has to be read there too, or End reports it
// as unknown.
void ContentLoader::ReadJuego(const PackageRecord& record) {
    Begin(record, "IdAcertijo");
    JuegoSO& j = content_->juegos_.emplace_back();
    j.key = record.key;
    j.IdAcertijo = Int("IdAcertijo", 0);
    j.imagen = Media("imagen");
    j.tipoJuego = Tipo("tipoJuego");
    j.listaLetrasEspecial = Texts("listaLetrasEspecial");
    j.secuenciaExtra = Texts("secuenciaExtra");
    j.solucionExtra = Texts("solucionExtra");
    j.secuencia = Chars("secuencia");
    j.solucion = Chars("solucion");
    j.cantidadPiezasCorrectasAlInicio = Int("cantidadPiezasCorrectasAlInicio", 0);
    j.tiempoPenalizacion = Int("tiempoPenalizacion", 0);
    j.tiempoSuperarAuto = Int("tiempoSuperarAuto", 0);
    j.imagenExplicacionAcertijo = Media("imagenExplicacionAcertijo");
    End();
    // Entered even when the record had issues, so a trial that refers to it does not raise a
    // misleading "no juego" error as well. A record without a key cannot be referred to and stays
    // out.
    if (!record.key.empty()) juegoByKey_[record.key] = &j;
}

void ContentLoader::ReadBonus(const PackageRecord& record) {
    Begin(record, "IdBonus");
    TableBonus& b = content_->bonus_.emplace_back();
    b.key = record.key;
    b.IdBonus = Int("IdBonus", 0);
    b.correcta = Text("correcta");
    b.imagen = Media("imagen");
    b.videoBonusOK = Media("videoBonusOK");
    b.videoBonusError = Media("videoBonusError");
    b.segundosSumarAcierto = Int("segundosSumarAcierto", 0);
    b.imagenExplicacionBonus = Media("imagenExplicacionBonus");
    End();
    if (!record.key.empty()) bonusByKey_[record.key] = &b;
}

// Turns a key into a pointer. An empty key means no reference and gives null silently; a key not
// in the table gives null with an error.
template <class T>
const T* ContentLoader::Resolve(const std::map<std::string, const T*>& table, const std::string& key, const char* field,
                                const char* type) {
    if (key.empty()) return nullptr;
    // Marked before the lookup, so a record of the wrong type that is pointed at is not reported
    // as unused on top of the bad reference.
    referenced_.insert(key);
    const auto it = table.find(key);
    if (it != table.end()) return it->second;
    // If "b1" belongs to a bonus and is given as a trial's juego, the message names the type found
    // and the type wanted; with no such record it says the key is unknown.
    const auto other = typeOfKey_.find(key);
    if (other != typeOfKey_.end())
        Issue(IssueKind::BadReference, true, field, "\"" + key + "\" is a " + other->second + ", not a " + type);
    else
        Issue(IssueKind::BadReference, true, field, "no " + std::string(type) + " with key \"" + key + "\"");
    return nullptr;
}

void ContentLoader::ReadPrueba(const PackageRecord& record) {
    Begin(record, "IdPrueba");
    PruebaSO& p = content_->pruebas_.emplace_back();
    p.key = record.key;
    p.IdPrueba = Int("IdPrueba", 0);
    p.nombre = Text("nombre");
    p.imagenPrueba = Media("imagenPrueba");
    // The fallbacks stand in for an absent, null or badly shaped field. A 0 written in the record
    // is kept as 0.
    p.tiempoUno = Int("tiempoUno", 90);
    p.tiempoDos = Int("tiempoDos", 60);
    p.tiempoTres = Int("tiempoTres", 90);
    p.tipoJuego = Tipo("tipoJuego");
    p.solucion = Texts("solucion");
    p.secuenciaPalabras = Texts("secuenciaPalabras");
    p.solucionPalabras = Texts("solucionPalabras");
    p.mostrarEjemplo = Bool("mostrarEjemplo", false);
    p.coordenadas = Coordinates("coordenadas");
    p.imagenExplicacion = Media("imagenExplicacion");
    p.imagenSabiasQue = Media("imagenSabiasQue");
    p.acertijo = Text("acertijo");
    p.tiempoPistaAcertijo = Float("tiempoPistaAcertijo", 90.0f);
    p.coordenadasAcertijo = Coordinates("coordenadasAcertijo");
    p.ImagenMapa = Media("ImagenMapa");
    p.tiempoActivarBotonMapa = Float("tiempoActivarBotonMapa", 180.0f);
    p.imagenVuforia = Media("imagenVuforia");
    p.imagen360 = Media("imagen360");
    p.videoVuforia = Media("videoVuforia");
    p.tiemposMoverObjeto = Floats("tiemposMoverObjeto");
    p.imagenExplicacionAcertijo = Media("imagenExplicacionAcertijo");
    p.videoPresentacion = Media("videoPresentacion");
    p.foto = Media("foto");
    p.videoExtra = Media("videoExtra");
    p.videoExtraError = Media("videoExtraError");
    // Needs the puzzle and bonus tables to be complete, which is why Run reads trials in a later
    // pass. Without the field the pointer is null.
    p.juego = Resolve(juegoByKey_, Ref("juego"), "juego", kTypeJuego);
    p.bonus = Resolve(bonusByKey_, Ref("bonus"), "bonus", kTypeBonus);
    End();
    if (!record.key.empty()) pruebaByKey_[record.key] = &p;
}

// Hands the trial keys back unresolved through pruebas and lineal; Run turns them into pointers
// after this returns.
void ContentLoader::ReadAventura(const PackageRecord& record, std::vector<std::string>& pruebas, std::vector<std::string>& lineal) {
    Begin(record, "ID");
    AventuraSO& a = content_->aventuras_.emplace_back();
    a.key = record.key;
    a.ID = Int("ID", 0);
    a.VersionBundle = Int("VersionBundle", 0);
    a.EsTutorial = Bool("EsTutorial", false);
    a.horaMaxima = Int("horaMaxima", 0);
    a.textosIdiomaEntry = EntryName("textosIdioma", Field("textosIdioma"));
    if (!a.textosIdiomaEntry.empty()) {
        // Unlike pictures and videos, the language text is read and decoded now, so a read failure
        // shows up while loading.
        auto bytes = entries_.read(a.textosIdiomaEntry);
        if (bytes) {
            QByteArrayView view(*bytes);
            // Drops a leading UTF-8 byte-order mark, so the text starts with the file's first real
            // character.
            if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
            a.textosIdioma = QString::fromUtf8(view);
        } else {
            // The entry exists but could not be read: its name stays in textosIdiomaEntry while
            // textosIdioma remains empty.
            Issue(IssueKind::MissingMedia, true, "textosIdioma", bytes.error(), a.textosIdiomaEntry);
        }
    }
    a.VideoIntroAventura = Media("VideoIntroAventura");
    a.CartelInicioAventura_Imagen = Media("CartelInicioAventura_Imagen");
    a.DistanciaGPS = Int("DistanciaGPS", 0);
    pruebas = Refs("Pruebas");
    lineal = Refs("PruebasOrdenLineal");
    // Field ticks only the outer name, so the members of each target are read and checked by hand
    // below, including the search for unknown ones.
    if (const json* v = Field("ImagenesAR")) {
        if (!v->is_array()) {
            WrongShape("ImagenesAR", *v, "an array of image targets");
        } else {
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json& item = (*v)[i];
                // The index refers to the JSON array, giving paths such as "ImagenesAR[2].m_Width"
                // that lead straight to the item.
                const std::string field = "ImagenesAR[" + std::to_string(i) + "]";
                if (!item.is_object()) {
                    Issue(IssueKind::Shape, true, field, std::string("must be an object, not ") + TypeName(item));
                    // The item is left out, so positions in the partial result can be lower than
                    // the index in later issues.
                    continue;
                }
                ImageData target;
                const auto texture = item.find("m_Texture");
                // An absent m_Texture gives a target without a picture and no issue. A null one is
                // an error, because these lookups do not go through Field; the same holds for
                // m_Name and m_Width.
                const std::string entry = EntryName((field + ".m_Texture").c_str(), texture == item.end() ? nullptr : &*texture);
                if (!entry.empty()) target.m_Texture = MediaRef(package_, entry);
                if (const auto name = item.find("m_Name"); name != item.end()) {
                    if (name->is_string()) target.m_Name = QString::fromStdString(name->get<std::string>());
                    else Issue(IssueKind::Shape, true, field + ".m_Name", std::string("must be a text, not ") + TypeName(*name));
                }
                if (const auto width = item.find("m_Width"); width != item.end()) {
                    if (width->is_number()) target.m_Width = width->get<float>();
                    else Issue(IssueKind::Shape, true, field + ".m_Width", std::string("must be a number, not ") + TypeName(*width));
                }
                for (const auto& [name, value] : item.items())
                    if (name != "m_Texture" && name != "m_Name" && name != "m_Width")
                        Issue(IssueKind::UnknownField, false, field + "." + name, "unknown field (ignored)");
                a.ImagenesAR.push_back(std::move(target));
            }
        }
    }
    a.LatitudLongitud = Coordinates("LatitudLongitud");
    End();
}

void ContentLoader::Run(const std::vector<PackageRecord>& records) {
    // The content shares ownership of the package and so keeps it open as long as the records are
    // in use.
    content_->package_ = package_;
    for (const auto& record : records)
        if (!record.key.empty()) {
            // Keys share one space across types: a puzzle and a bonus with the same key clash.
            // emplace keeps the first record's type and reports false for the second.
            if (!typeOfKey_.emplace(record.key, record.type).second) {
                current_ = {};
                current_.name = DescribeRecord(record.type, record.key, nullptr, 0);
                Issue(IssueKind::DuplicateKey, true, "", "key \"" + record.key + "\" is used by another record");
            }
        }
    // Puzzles and bonuses first, so trials can point at them; then trials; then adventures.
    for (const auto& record : records) {
        if (record.type == kTypeJuego) ReadJuego(record);
        else if (record.type == kTypeBonus) ReadBonus(record);
        else if (record.type != kTypePrueba && record.type != kTypeAventura) {
            // Begin is not called for this record, so the name is set by hand; otherwise the issue
            // would carry that of the record before.
            current_ = {};
            current_.name = DescribeRecord(record.type, record.key, nullptr, 0);
            Issue(IssueKind::UnknownType, false, "", "unknown record type (ignored)");
        }
    }
    // A pass of its own, after the loop above has filled both tables, so a trial may stand before
    // its puzzle in the package.
    for (const auto& record : records)
        if (record.type == kTypePrueba) ReadPrueba(record);
    // Counts adventures only. ReadAventura appends one per adventure record, so for records juego,
    // aventura, prueba, aventura the two adventures get indexes 0 and 1.
    std::size_t index = 0;
    for (const auto& record : records) {
        if (record.type != kTypeAventura) continue;
        std::vector<std::string> pruebas, lineal;
        ReadAventura(record, pruebas, lineal);
        AventuraSO& a = content_->aventuras_[index++];
        // Sets the record name for the issues Resolve may raise. No End follows: seen is empty
        // again, so it would report the adventure's fields as unknown.
        Begin(record, "ID");
        // Keeps the order of the keys, and a key listed twice gives the trial twice. A key that
        // does not resolve is left out, with an error.
        for (const auto& key : pruebas)
            if (const PruebaSO* p = Resolve(pruebaByKey_, key, "Pruebas", kTypePrueba)) a.Pruebas.push_back(p);
        for (const auto& key : lineal)
            if (const PruebaSO* p = Resolve(pruebaByKey_, key, "PruebasOrdenLineal", kTypePrueba)) a.PruebasOrdenLineal.push_back(p);
    }
    // Has to wait until the references of trials and adventures are resolved. Adventures are not
    // checked, since no record refers to them.
    for (const auto& record : records) {
        if (record.type != kTypePrueba && record.type != kTypeJuego && record.type != kTypeBonus) continue;
        if (!record.key.empty() && referenced_.count(record.key)) continue;
        current_ = {};
        current_.name = DescribeRecord(record.type, record.key, nullptr, 0);
        Issue(IssueKind::Unused, false, "", record.key.empty() ? "has no key, so nothing can refer to it" : "nothing refers to it");
    }
    // Set before the move below, which empties content_. Without errors, partial and content are
    // the same object.
    out_.partial = content_;
    if (!out_.HasErrors()) out_.content = std::move(content_);
}

// Lookups during the check go through entries; package is only stored, for reading media later.
ContentInspection ContentPackage::Inspect(const std::vector<PackageRecord>& records, const EntryLookup& entries,
                                          std::shared_ptr<const Package> package) {
    ContentInspection out;
    ContentLoader(entries, std::move(package), out).Run(records);
    return out;
}

ContentInspection ContentPackage::Inspect(std::shared_ptr<const Package> package) {
    // Taken before package is moved in the call below. The lambdas may use the bare pointer
    // because the moved shared pointer keeps the package alive while Inspect runs. A null package
    // is not allowed.
    const Package* raw = package.get();
    EntryLookup lookup{[raw](const std::string& e) { return raw->HasEntry(e); },
                       [raw](const std::string& e) { return raw->ReadEntry(e); }};
    return Inspect(raw->Records(), lookup, std::move(package));
}

PackageResult<std::shared_ptr<const ContentPackage>> ContentPackage::Load(std::shared_ptr<const Package> package, Log& log) {
    // Copied first, because package is moved away on the next line.
    const std::string label = package->Label();
    ContentInspection inspection = Inspect(std::move(package));
    std::string errors;
    int errorCount = 0;
    for (const auto& issue : inspection.issues) {
        if (!issue.error) {
            log.Warning(label + ": " + issue.Text());
            continue;
        }
        // Counts every error but spells out the first five: seven errors give five texts joined by
        // "; " and then "; and 2 more".
        if (++errorCount <= 5) errors += (errors.empty() ? "" : "; ") + issue.Text();
    }
    if (errorCount > 5) errors += "; and " + std::to_string(errorCount - 5) + " more";
    // Content is empty exactly when an error was found, so errors has text here.
    if (!inspection.content) return PackageResult<std::shared_ptr<const ContentPackage>>::Fail(label + ": " + errors);
    return inspection.content;
}

// The first adventure with the ID wins. The pointer leads into this object and must not outlive
// it.
const AventuraSO* ContentPackage::FindAventura(int id) const {
    for (const auto& a : aventuras_)
        if (a.ID == id) return &a;
    return nullptr;
}

PackageResult<QImage> MediaRef::Image() const {
    // An empty reference, or one made without a package, gives a failure result instead of a
    // crash; Bytes and FilePath hold to the same rule.
    if (IsEmpty() || !package_) return PackageResult<QImage>::Fail("no picture");
    return package_->Image(entry_);
}

PackageResult<QByteArray> MediaRef::Bytes() const {
    if (IsEmpty() || !package_) return PackageResult<QByteArray>::Fail("no media item");
    return package_->ReadEntry(entry_);
}

PackageResult<std::string> MediaRef::FilePath(const std::string& folder) const {
    if (IsEmpty() || !package_) return PackageResult<std::string>::Fail("no media item");
    return package_->ExtractTo(entry_, folder);
}

}  // namespace omb
