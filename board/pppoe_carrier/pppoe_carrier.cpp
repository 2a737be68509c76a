// The board's network driver for PPPoE. The firmware's own stack speaks Ethernet only, so this
// driver stands between each card and its managed network: while the setup driver's session
// record names the card, IPv4 leaves in the session's frames and comes back out of them, and the
// stack's ARP requests are answered here. Every other frame passes as it is.
#include <cstring>
#include <deque>
#include <list>
#include <memory>

#include "board/pppoe_carrier/session_frames.h"
#include "platform/base/global.h"
#include "platform/base/scope.h"
#include "platform/uefi/abi/network.h"
#include "platform/uefi/event.h"
#include "platform/uefi/protocol.h"
#include "platform/uefi/services.h"

namespace vorn::board {
namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;
constexpr size_t kMacSize = 6;
constexpr size_t kEtherTypeSize = 2;

class CarriedCard : Pinned {
 public:
  CarriedCard(EFI_HANDLE handle, Snp& card);
  ~CarriedCard();

  const Snp& card() const { return card_; }
  // False once the card's driver has let it go: its table may be gone or reused then.
  bool Present() const { return uefi::ProtocolOn<Snp>(handle_) == &card_; }

  EFI_STATUS Transmit(size_t header_size, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                      EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS Receive(size_t* header_size, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                     EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS GetStatus(uint32_t* interrupts, void** recycled);

 private:
  const VornPppoeData* Session() const;
  Bytes WholeFrame(size_t header_size, ByteSpan buffer, const EFI_MAC_ADDRESS* source,
                   const EFI_MAC_ADDRESS* destination, uint16_t protocol) const;
  EFI_STATUS SendInstead(Bytes frame, void* buffer);

  EFI_HANDLE handle_;
  Snp& card_;
  const Snp original_;
  // The caller's buffers that are done with because a copy or an answer went in their place.
  std::deque<void*> finished_;
  // The copies that the card still holds until it recycles them.
  std::list<Bytes> in_flight_;
  // ARP replies for the next receives.
  std::deque<Bytes> answers_;
};

struct Carrier {
  std::list<std::unique_ptr<CarriedCard>> cards;
  uefi::Event arrivals;

  CarriedCard* Find(const Snp* card) {
    for (const auto& carried : cards)
      if (&carried->card() == card) return carried.get();
    return nullptr;
  }
};

EFI_STATUS TransmitThrough(Snp* card, size_t header_size, size_t size, void* buffer,
                           EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                           uint16_t* protocol) {
  CarriedCard* carried = Global<Carrier>().Find(card);
  if (!carried) return EFI_DEVICE_ERROR;
  return carried->Transmit(header_size, size, buffer, source, destination, protocol);
}

EFI_STATUS ReceiveThrough(Snp* card, size_t* header_size, size_t* size, void* buffer,
                          EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                          uint16_t* protocol) {
  CarriedCard* carried = Global<Carrier>().Find(card);
  if (!carried) return EFI_DEVICE_ERROR;
  return carried->Receive(header_size, size, buffer, source, destination, protocol);
}

EFI_STATUS GetStatusThrough(Snp* card, uint32_t* interrupts, void** recycled) {
  CarriedCard* carried = Global<Carrier>().Find(card);
  if (!carried) return EFI_DEVICE_ERROR;
  return carried->GetStatus(interrupts, recycled);
}

void PutMac(EFI_MAC_ADDRESS* target, ByteSpan mac) {
  if (!target) return;
  *target = {};
  std::memcpy(target->Addr, mac.data(), kMacSize);
}

// What a card reports of a frame that it received.
void Describe(ByteSpan frame, size_t* header_size, EFI_MAC_ADDRESS* source,
              EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  if (header_size) *header_size = kEthernetHeaderSize;
  PutMac(destination, frame.first(kMacSize));
  PutMac(source, frame.subspan(kMacSize, kMacSize));
  if (protocol) *protocol = EtherTypeOf(frame).value_or(0);
}

CarriedCard::CarriedCard(EFI_HANDLE handle, Snp& card)
    : handle_(handle), card_(card), original_(card) {
  card_.Transmit = TransmitThrough;
  card_.Receive = ReceiveThrough;
  card_.GetStatus = GetStatusThrough;
}

CarriedCard::~CarriedCard() {
  if (!Present()) return;
  if (card_.Transmit == TransmitThrough) card_.Transmit = original_.Transmit;
  if (card_.Receive == ReceiveThrough) card_.Receive = original_.Receive;
  if (card_.GetStatus == GetStatusThrough) card_.GetStatus = original_.GetStatus;
}

const VornPppoeData* CarriedCard::Session() const {
  const auto* session = uefi::Locate<VornPppoeData>();
  if (!session || !session->enable || !card_.Mode) return nullptr;
  const std::array<uint8_t, kMacSize> client = session->ClientAddress;
  if (std::memcmp(client.data(), card_.Mode->CurrentAddress.Addr, kMacSize) != 0) return nullptr;
  return session;
}

// The frame with its Ethernet header, which the card was asked to write when `header_size` is
// not zero.
Bytes CarriedCard::WholeFrame(size_t header_size, ByteSpan buffer, const EFI_MAC_ADDRESS* source,
                              const EFI_MAC_ADDRESS* destination, uint16_t protocol) const {
  if (header_size == 0) return ToBytes(buffer);
  Bytes frame;
  frame.reserve(kEthernetHeaderSize + buffer.size() - header_size);
  frame.insert(frame.end(), destination->Addr, destination->Addr + kMacSize);
  const uint8_t* own = source ? source->Addr : card_.Mode->CurrentAddress.Addr;
  frame.insert(frame.end(), own, own + kMacSize);
  const uint8_t type[kEtherTypeSize] = {static_cast<uint8_t>(protocol >> 8),
                                        static_cast<uint8_t>(protocol)};
  frame.insert(frame.end(), std::begin(type), std::end(type));
  frame.insert(frame.end(), buffer.begin() + static_cast<ptrdiff_t>(header_size), buffer.end());
  return frame;
}

EFI_STATUS CarriedCard::SendInstead(Bytes frame, void* buffer) {
  Bytes& copy = in_flight_.emplace_back(std::move(frame));
  const EFI_STATUS status =
      original_.Transmit(&card_, 0, copy.size(), copy.data(), nullptr, nullptr, nullptr);
  if (IsError(status)) {
    in_flight_.pop_back();
    return status;
  }
  finished_.push_back(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS CarriedCard::Transmit(size_t header_size, size_t size, void* buffer,
                                 EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                 uint16_t* protocol) {
  const uefi::RaisedTpl raised(TPL_CALLBACK);
  const VornPppoeData* session = Session();
  const bool well_formed =
      buffer && size >= header_size &&
      (header_size == 0 ? size >= kEthernetHeaderSize
                        : header_size == card_.Mode->MediaHeaderSize && destination && protocol);
  if (!session || !well_formed)
    return original_.Transmit(&card_, header_size, size, buffer, source, destination, protocol);
  Bytes frame = WholeFrame(header_size, ByteSpan(static_cast<const uint8_t*>(buffer), size), source,
                           destination, protocol ? *protocol : 0);
  const auto type = EtherTypeOf(frame);
  if (type == ToUnderlying(EtherType::kIpv4))
    return SendInstead(TRY(WrapIpv4(*session, frame)), buffer);
  if (type == ToUnderlying(EtherType::kArp)) {
    if (auto answer = AnswerArp(*session, frame)) {
      answers_.push_back(*std::move(answer));
      finished_.push_back(buffer);
      return EFI_SUCCESS;
    }
  }
  return original_.Transmit(&card_, header_size, size, buffer, source, destination, protocol);
}

EFI_STATUS CarriedCard::Receive(size_t* header_size, size_t* size, void* buffer,
                                EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                uint16_t* protocol) {
  const uefi::RaisedTpl raised(TPL_CALLBACK);
  if (!size || !buffer)
    return original_.Receive(&card_, header_size, size, buffer, source, destination, protocol);
  if (!answers_.empty()) {
    const Bytes& answer = answers_.front();
    if (*size < answer.size()) {
      *size = answer.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, answer.data(), answer.size());
    *size = answer.size();
    Describe(answer, header_size, source, destination, protocol);
    answers_.pop_front();
    return EFI_SUCCESS;
  }
  TRY(original_.Receive(&card_, header_size, size, buffer, source, destination, protocol));
  const VornPppoeData* session = Session();
  const MutableByteSpan frame(static_cast<uint8_t*>(buffer), *size);
  if (const auto length = session ? UnwrapIpv4(*session, frame) : std::nullopt) {
    *size = *length;
    Describe(frame.first(*length), header_size, source, destination, protocol);
  }
  return EFI_SUCCESS;
}

// Our own copies are given back to us, never to the caller, who instead gets back the buffers
// that the copies stood for.
EFI_STATUS CarriedCard::GetStatus(uint32_t* interrupts, void** recycled) {
  const uefi::RaisedTpl raised(TPL_CALLBACK);
  if (!recycled) return original_.GetStatus(&card_, interrupts, nullptr);
  for (size_t turns = in_flight_.size() + 1; turns > 0; --turns) {
    void* returned = nullptr;
    TRY(original_.GetStatus(&card_, interrupts, &returned));
    interrupts = nullptr;  // Reading them clears them.
    const auto copy = std::ranges::find_if(
        in_flight_, [returned](const Bytes& bytes) { return bytes.data() == returned; });
    if (copy == in_flight_.end()) {
      if (!returned) break;
      *recycled = returned;
      return EFI_SUCCESS;
    }
    in_flight_.erase(copy);
  }
  *recycled = nullptr;
  if (!finished_.empty()) {
    *recycled = finished_.front();
    finished_.pop_front();
  }
  return EFI_SUCCESS;
}

void CarryNewCards() {
  Carrier& carrier = Global<Carrier>();
  carrier.cards.remove_if([](const auto& carried) { return !carried->Present(); });
  for (EFI_HANDLE handle : uefi::HandlesWith<Snp>()) {
    Snp* card = uefi::ProtocolOn<Snp>(handle);
    if (card && !carrier.Find(card))
      carrier.cards.push_back(std::make_unique<CarriedCard>(handle, *card));
  }
}

}  // namespace

EFI_STATUS StartPppoeCarrier(EFI_HANDLE) {
  CarryNewCards();
  Global<Carrier>().arrivals = TRY(uefi::Event::OnProtocol(Snp::kGuid, CarryNewCards));
  return EFI_SUCCESS;
}

}  // namespace vorn::board
