#pragma once
// Self-signed certificates made while a test runs, in a temporary folder removed afterwards:
// no key is ever kept in the tree.

#include <string>

namespace vyk::rpc::test {

struct CertificateFiles {
    std::string certificate;  // PEM
    std::string key;          // PEM, unencrypted
};

class CertificateFolder {
public:
    CertificateFolder();
    ~CertificateFolder();
    CertificateFolder(const CertificateFolder&) = delete;
    CertificateFolder& operator=(const CertificateFolder&) = delete;

    // A self-signed certificate for commonName with the subject alternative names altNames
    // ("IP:127.0.0.1,DNS:localhost"; empty: none), and its key, as name.crt and name.key.
    CertificateFiles make(const std::string& name, const std::string& commonName, const std::string& altNames);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vyk::rpc::test
