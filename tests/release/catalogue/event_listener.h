#pragma once
// Test support for database events: an attachment of its own that waits for one named event and
// counts its deliveries, and a raw attachment with an explicit transaction, so a test can see
// when (at which commit) an event reaches a listener. Built directly on the fbclient OO API.
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "db/connection_params.h"

namespace quor::test {

// An attachment with its DPB; closed (or released) on destruction.
class RawAttachment {
public:
    explicit RawAttachment(const db::ConnectionParams& p)
        : master_(Firebird::fb_get_master_interface()),
          status_(master_->getStatus()),
          st_(status_) {
        Firebird::IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(
            &st_, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st_, isc_dpb_user_name, p.user.c_str());
        dpb->insertString(&st_, isc_dpb_password, p.password.c_str());
        dpb->insertString(&st_, isc_dpb_lc_ctype, p.charset.c_str());
        Firebird::IProvider* provider = master_->getDispatcher();
        attachment_ = provider->attachDatabase(&st_, p.database.c_str(), dpb->getBufferLength(&st_),
                                               dpb->getBuffer(&st_));
        provider->release();
        dpb->dispose();
    }
    ~RawAttachment() {
        try {
            attachment_->detach(&st_);
        } catch (...) {
            attachment_->release();
        }
        status_->dispose();
    }
    RawAttachment(const RawAttachment&) = delete;
    RawAttachment& operator=(const RawAttachment&) = delete;

    Firebird::IAttachment* get() { return attachment_; }
    Firebird::ThrowStatusWrapper* status() { return &st_; }

    // A transaction of its own: statements run in it until commit() or rollback().
    Firebird::ITransaction* begin() { return attachment_->startTransaction(&st_, 0, nullptr); }
    void execute(Firebird::ITransaction* tra, const std::string& sql) {
        attachment_->execute(&st_, tra, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    }

private:
    Firebird::IMaster* master_;
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper st_;
    Firebird::IAttachment* attachment_ = nullptr;
};

// Counts the deliveries of one event name. The server answers a registration at once with the
// current counts; those are taken as the base, so only events posted afterwards are counted.
class EventListener {
public:
    EventListener(const db::ConnectionParams& p, const std::string& name)
        : attachment_(p), name_(name) {
        length_ =
            static_cast<unsigned>(isc_event_block(&eventBuffer_, &resultBuffer_, 1, name_.c_str()));
        queue();
        waitForDelivery(std::chrono::seconds(10));  // the registration's own answer
        takeCount();
        queue();
    }
    ~EventListener() {
        if (events_) {
            try {
                events_->cancel(attachment_.status());
            } catch (...) {
                events_->release();
            }
        }
        isc_free(reinterpret_cast<ISC_SCHAR*>(eventBuffer_));
        isc_free(reinterpret_cast<ISC_SCHAR*>(resultBuffer_));
    }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // The number of events posted since the last call, waiting up to `timeout` for a delivery
    // (0 when none came).
    unsigned countWithin(std::chrono::milliseconds timeout) {
        if (!waitForDelivery(timeout)) return 0;
        const unsigned n = takeCount();
        queue();
        return n;
    }

private:
    struct Callback : Firebird::IEventCallbackImpl<Callback, Firebird::ThrowStatusWrapper> {
        void addRef() override {}
        int release() override { return 0; }
        void eventCallbackFunction(unsigned int length, const ISC_UCHAR* events) override {
            std::lock_guard<std::mutex> lock(mutex);
            data.assign(events, events + length);
            delivered = true;
            cv.notify_all();
        }
        std::mutex mutex;
        std::condition_variable cv;
        bool delivered = false;
        std::vector<ISC_UCHAR> data;
    };

    void queue() {
        {
            std::lock_guard<std::mutex> lock(callback_.mutex);
            callback_.delivered = false;
        }
        if (events_) events_->release();
        events_ =
            attachment_.get()->queEvents(attachment_.status(), &callback_, length_, eventBuffer_);
    }
    bool waitForDelivery(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(callback_.mutex);
        return callback_.cv.wait_for(lock, timeout, [&] { return callback_.delivered; });
    }
    unsigned takeCount() {
        std::lock_guard<std::mutex> lock(callback_.mutex);
        std::memcpy(resultBuffer_, callback_.data.data(),
                    std::min<size_t>(callback_.data.size(), length_));
        ISC_ULONG counts[20] = {};
        isc_event_counts(counts, static_cast<short>(length_), eventBuffer_, resultBuffer_);
        return static_cast<unsigned>(counts[0]);
    }

    RawAttachment attachment_;
    std::string name_;
    Callback callback_;
    Firebird::IEvents* events_ = nullptr;
    ISC_UCHAR* eventBuffer_ = nullptr;
    ISC_UCHAR* resultBuffer_ = nullptr;
    unsigned length_ = 0;
};

}  // namespace quor::test
