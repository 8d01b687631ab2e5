<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>
  <xsl:template match="/test">
<xsl:text>&lt;?php
?&gt;
</xsl:text>
  </xsl:template>
</xsl:stylesheet>
