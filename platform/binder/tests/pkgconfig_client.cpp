// A program written elsewhere, built against the installed runtime only.
#include <stdio.h>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>

int main() {
    android::Parcel p;
    p.writeString16(android::String16("koral"));
    p.setDataPosition(0);
    const bool ok = p.readString16() == android::String16("koral");
    printf("%s\n", ok ? "parcel ok" : "parcel broken");
    return ok ? 0 : 1;
}
