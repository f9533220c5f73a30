#pragma once

#include <cstddef>
#include <string>

class QMCommentData;
class QMShareData;
class QMUpdateData;

// Applies one remote configuration document to the configuration records and the three
// house-ad managers: the top level, then the member named after the channel, then the review
// overrides. Stateless; the configuration manager, the document checker and the fuzz target
// share it.
class QMConfigDocument {
public:
    // Larger documents are refused whole.
    static constexpr size_t MAX_DOCUMENT_BYTES = 256u << 10;
    // The channel whose builds never ask for reviews or shares.
    static constexpr const char* REVIEW_CHANNEL = "google";

    struct Records {
        QMCommentData* comment = nullptr;
        QMShareData* share = nullptr;
        QMUpdateData* update = nullptr;
    };
    struct Result {
        bool applied = false;   // false: nothing at all was changed
        bool inReview = false;  // the running version is the one in store review
        std::string error;      // why a document was refused
    };

    // A document that is too large, does not parse (iteratively, with UTF-8 checked) or is not
    // an object changes nothing.
    static Result apply(const std::string& text, const Records& records, const std::string& appVersion,
                        const std::string& channelId);
};
