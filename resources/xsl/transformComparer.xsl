<?xml version="1.0" encoding="UTF-8"?>
<!-- The runner's Comparer class: which other profiles match a respondent's, per goal. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>

  <!-- The converter blanks the first and the last line: "<?php" and the blank line after "?>". -->
  <xsl:template match="/test">
    <xsl:text>&lt;?php&#10;</xsl:text>
    <xsl:text>class Comparer {&#10;</xsl:text>
    <!-- Static, so the runner may call them on the class or on an instance alike. The role and
         the respondent's id reach the record layer as bound parameters. -->
    <xsl:text>    public static function get_matches($self)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        //содержит все профили, с которыми будет производиться сравнение&#10;</xsl:text>
    <xsl:text>        $profiles = User::find('all', array('conditions' => array(&#10;</xsl:text>
    <xsl:text>            'UserRole_id = (SELECT id FROM UserRole WHERE name = ?) AND id &lt;&gt; ?', 'user', $self->id)));&#10;</xsl:text>
    <xsl:text>        //содержит отобранные профили&#10;</xsl:text>
    <xsl:text>        $matches = array();&#10;</xsl:text>
    <xsl:text>        foreach ($profiles as $profile) {&#10;</xsl:text>
    <xsl:text>            if (self::matches($self, $profile)) {&#10;</xsl:text>
    <xsl:text>                $matches[] = $profile;&#10;</xsl:text>
    <xsl:text>            }&#10;</xsl:text>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        return $matches;&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public static function matches($self, $target)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        switch ($self->current_goal) {&#10;</xsl:text>
    <xsl:apply-templates select="goalgroup/goal/comparison"/>
    <xsl:apply-templates select="goal/comparison"/>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        return 0;&#10;</xsl:text>
    <xsl:text>    }&#10;</xsl:text>
    <xsl:text>}&#10;</xsl:text>
    <xsl:text>?&gt;&#10; </xsl:text>
  </xsl:template>

  <xsl:template match="comparison">
    <xsl:text>            case "</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="../@name"/>
    </xsl:call-template>
    <xsl:text>":&#10;</xsl:text>
    <xsl:for-each select="calc">
      <xsl:value-of select="concat('                $', @name, ' = ', @func, '(', @args, ');&#10;')"/>
    </xsl:for-each>
    <xsl:text>                if (</xsl:text>
    <xsl:call-template name="condition"/>
    <xsl:text>) {&#10;</xsl:text>
    <xsl:text>                    return 1;&#10;</xsl:text>
    <xsl:text>                }&#10;</xsl:text>
    <xsl:text>                break;&#10;</xsl:text>
  </xsl:template>

  <!-- All conditions of the comparison joined with "and": its own compares, then one
       parenthesised "or" group per or element. Nothing to test means the profile matches; an or
       element without compares adds nothing. -->
  <xsl:template name="condition">
    <xsl:for-each select="compare">
      <xsl:if test="position() &gt; 1">
        <xsl:text> and </xsl:text>
      </xsl:if>
      <xsl:apply-templates select="."/>
    </xsl:for-each>
    <xsl:for-each select="or[compare]">
      <xsl:if test="position() &gt; 1 or ../compare">
        <xsl:text> and </xsl:text>
      </xsl:if>
      <xsl:text>(</xsl:text>
      <xsl:for-each select="compare">
        <xsl:if test="position() &gt; 1">
          <xsl:text> or </xsl:text>
        </xsl:if>
        <xsl:apply-templates select="."/>
      </xsl:for-each>
      <xsl:text>)</xsl:text>
    </xsl:for-each>
    <xsl:if test="not(compare or or/compare)">
      <xsl:text>true</xsl:text>
    </xsl:if>
  </xsl:template>

  <!-- "a|b" lists alternatives, each a text in quotes; a single yes is the author's expression.
       An empty yes is compared with the empty text rather than leaving "==" without a side. -->
  <xsl:template match="compare">
    <xsl:choose>
      <xsl:when test="contains(@yes, '|')">
        <xsl:text>(</xsl:text>
        <xsl:call-template name="alternatives">
          <xsl:with-param name="evaluate" select="string(@evaluate)"/>
          <xsl:with-param name="values" select="string(@yes)"/>
        </xsl:call-template>
        <xsl:text>)</xsl:text>
      </xsl:when>
      <xsl:when test="normalize-space(@yes) = ''">
        <xsl:value-of select="concat('((', @evaluate, ') == ', &quot;''&quot;, ')')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat('((', @evaluate, ') == ', @yes, ')')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="alternatives">
    <xsl:param name="evaluate"/>
    <xsl:param name="values"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="contains($values, '|')">
          <xsl:value-of select="substring-before($values, '|')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$values"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="concat('((', $evaluate, ') == ')"/>
    <xsl:call-template name="single-quoted">
      <xsl:with-param name="text" select="string($value)"/>
    </xsl:call-template>
    <xsl:text>)</xsl:text>
    <xsl:if test="contains($values, '|')">
      <xsl:text> or </xsl:text>
      <xsl:call-template name="alternatives">
        <xsl:with-param name="evaluate" select="$evaluate"/>
        <xsl:with-param name="values" select="substring-after($values, '|')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="single-quoted">
    <xsl:param name="text"/>
    <xsl:text>'</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="quote" select='"&apos;"'/>
    </xsl:call-template>
    <xsl:text>'</xsl:text>
  </xsl:template>

  <!-- A text put inside a PHP string literal as data: the backslash and the literal's own quote
       would end or change the literal, so both get a backslash. "$" stays as it is, so the
       runner's variables still interpolate in double-quoted texts. -->
  <xsl:template name="escape">
    <xsl:param name="text"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:variable name="backslashes">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($text)"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="string($backslashes)"/>
      <xsl:with-param name="from" select="$quote"/>
      <xsl:with-param name="to" select="concat('\', $quote)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Every occurrence of the single character "from" replaced by "to". A long text is halved
       first (a single character cannot be cut in two), so neither the recursion depth nor the
       copying grows faster than the text: a text full of quotes cannot exhaust libxslt's depth. -->
  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $from))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 64">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, $from)"/>
        <xsl:value-of select="$to"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
